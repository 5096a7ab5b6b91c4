/*
 * Checks that shader programs load from files written into the fixture's temporary directory,
 * keeping the given attribute mask and fragment file name, and that a missing fragment or vertex
 * file fails with a log line naming that file.
 */
#include "support/DrawableFixture.h"

#include "tessel/video/Shader.h"

#include <gtest/gtest.h>

using testing_support::DrawableFixture;

namespace
{
using ShaderTest = DrawableFixture;

TEST_F(ShaderTest, ProgramsLoadFromFilesFoundThroughTheFileSystem)
{
    temp.writeFile("texture.frag", "void main() {}");
    temp.writeFile("texture.vert", "void main() {}");
    // The fragment file comes first and the vertex file second; the mask 11 is handed in and read
    // back unchanged.
    const auto shader = renderer().loadShaderFromFiles("texture.frag", "texture.vert", 11);
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->getVertexAttributes(), 11U);
    EXPECT_EQ(shader->getFragmentShaderFilename(), "texture.frag");
}

TEST_F(ShaderTest, MissingProgramFilesAreNamed)
{
    temp.writeFile("only.vert", "void main() {}");
    temp.writeFile("only.frag", "void main() {}");
    std::string log =
        logOf([this] { EXPECT_FALSE(renderer().loadShaderFromFiles("none.frag", "only.vert", 11)); });
    EXPECT_NE(log.find("Failed to open fragment shader file none.frag"), std::string::npos);
    log = logOf([this] { EXPECT_FALSE(renderer().loadShaderFromFiles("only.frag", "none.vert", 11)); });
    EXPECT_NE(log.find("Failed to open vertex shader file none.vert"), std::string::npos);
}
} // namespace
