/*
 * Runs the engine on its OpenGL renderer and adds helpers that build quads, draw them with an
 * orthographic projection in window pixels, read back the frame, and write PNGs. Each written file
 * is recorded and removed in TearDown after the engine ends.
 */
#include "support/GLFixture.h"

#include "support/HeadlessSettings.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"
#include "tessel/video/gl/RendererGL.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <random>

using namespace tessel;
using namespace tessel::video;

namespace testing_support
{
void GLFixture::SetUp()
{
    settings = headlessSettings();
    ASSERT_TRUE(theEngine().init(settings)) << "no OpenGL 3.3 context off screen";
    // This check is what makes the static_cast in renderer() valid.
    ASSERT_NE(dynamic_cast<RendererGL*>(theEngine().getRenderer().get()), nullptr);
}

void GLFixture::TearDown()
{
    theEngine().end();
    for (const std::string& file : temporaryFiles)
        std::remove(file.c_str());
}

RendererGL& GLFixture::renderer()
{
    return static_cast<RendererGL&>(*theEngine().getRenderer());
}

Color GLFixture::pixel(int x, int y)
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Each call reads the whole frame, so many probes should go through pixelsUnlike instead.
    const std::vector<uint8_t> pixels = renderer().readPixels(width, height);
    // A pixel outside the frame returns a default Color.
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height)
        return {};
    // Four bytes per pixel, row-major: in an 800-wide frame, (2, 1) starts at byte 3208.
    const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int GLFixture::pixelsUnlike(const Color& background, int left, int top, int right, int bottom)
{
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint8_t> frame = renderer().readPixels(width, height); // read once, probe many
    int unlike = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const uint8_t* p =
                &frame[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
            // A pixel counts as unlike only when it is not within 8 of the background.
            unlike += near(Color(p[0], p[1], p[2], p[3]), background, 8) ? 0 : 1;
        }
    return unlike;
}

std::shared_ptr<MeshBuffer> GLFixture::quad(float width, float height, const Color& color, bool flipX,
                                            bool flipY)
{
    const float halfW = width * 0.5F;
    const float halfH = height * 0.5F;
    // A flip exchanges the two u (or v) values: with flipX, left is 1 and right is 0.
    const float left = flipX ? 1.0F : 0.0F;
    const float right = 1.0F - left;
    const float top = flipY ? 1.0F : 0.0F;
    const float bottom = 1.0F - top;
    const VertexPCT vertices[] = {
        {{-halfW, halfH, 0.0F}, color, {left, top}},
        {{halfW, halfH, 0.0F}, color, {right, top}},
        {{-halfW, -halfH, 0.0F}, color, {left, bottom}},
        {{halfW, -halfH, 0.0F}, color, {right, bottom}},
    };
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    return renderer().createMeshBuffer(indices, sizeof(uint16_t), 6, false, vertices, sizeof(VertexPCT), 4,
                                       true, VertexPCT::ATTRIBUTES);
}

bool GLFixture::draw(const std::shared_ptr<MeshBuffer>& mesh, const std::shared_ptr<Shader>& shader,
                     const std::shared_ptr<Texture>& texture, const Matrix4& transform)
{
    const Size2& size = renderer().getSize();
    // Maps 0..width and 0..height onto the target with y up, so transforms are given in window
    // pixels.
    const Matrix4 projection =
        Matrix4::createOrthographicOffCenter(0.0F, size.width, 0.0F, size.height, -1.0F, 1.0F);
    renderer().bindTexture(texture, 0);
    renderer().bindShader(shader);
    // Constant 0 receives the combined projection * transform.
    shader->setVertexShaderConstant(0, std::vector<Matrix4>{projection * transform});
    // Returns false when the renderer refuses the draw.
    return renderer().drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST);
}

std::shared_ptr<Shader> GLFixture::cachedShader(const std::string& name)
{
    return theEngine().getCache()->getShader(name);
}

std::string GLFixture::writePng(const std::string& name, int width, int height,
                                const std::vector<uint8_t>& rgba)
{
    // ctest runs test processes side by side: a name of their own keeps them off each other's files.
    static const std::string prefix = std::to_string(std::random_device{}()) + "-";
    // The random prefix is made once per process, so every file from that process shares it.
    const std::string path = ::testing::TempDir() + prefix + name;
    // Rows are tightly packed at width * 4 bytes each.
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
    // Recorded so that TearDown deletes the file.
    temporaryFiles.push_back(path);
    return path;
}
} // namespace testing_support
