#pragma once

#include "support/ProbePicture.h"

#include "tessel/math/Color.h"
#include "tessel/math/Matrix4.h"
#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::video
{
class MeshBuffer;
class RendererGL;
class Shader;
class Texture;
} // namespace tessel::video

namespace testing_support
{
// The process engine on its real OpenGL renderer in an off-screen window (headless, no vsync),
// with helpers to draw quads and read pixels back, top row first.
class GLFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    tessel::video::RendererGL& renderer();
    // Pixel (x, y) of the back buffer, origin top-left.
    tessel::Color pixel(int x, int y);
    // Pixels in a window rectangle (rows from the top, right and bottom excluded) that differ from
    // `background` by more than a rounding step.
    int pixelsUnlike(const tessel::Color& background, int left, int top, int right, int bottom);
    // A quad of the given size centred on the origin with texture coordinates (0, 0) at its
    // top-left corner; flips swap the coordinates as a flipped sprite does.
    std::shared_ptr<tessel::video::MeshBuffer> quad(float width, float height, const tessel::Color& color,
                                                    bool flipX = false, bool flipY = false);
    // Draws the quad with the shader and texture, placed by the transform in window pixels
    // (origin bottom-left, y up).
    bool draw(const std::shared_ptr<tessel::video::MeshBuffer>& mesh,
              const std::shared_ptr<tessel::video::Shader>& shader,
              const std::shared_ptr<tessel::video::Texture>& texture, const tessel::Matrix4& transform);
    std::shared_ptr<tessel::video::Shader> cachedShader(const std::string& name);
    // Writes a PNG into the test's temporary folder and returns its path.
    std::string writePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);

    tessel::Settings settings;
    std::vector<std::string> temporaryFiles;
};
} // namespace testing_support
