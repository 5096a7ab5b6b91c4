// Direct3D 11 gathers sprite draws into batches as OpenGL does: the same scene drawn both ways,
// read back through screenshots of the swap chain's back buffer.
#include "support/BatchScenes.h"
#include "support/HeadlessSettings.h"
#include "support/ProbePicture.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"
#include "tessel/video/d3d11/RendererD3D11.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tessel;
using namespace tessel::video;
using testing_support::near;

namespace
{
class DrawBatchD3D11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings settings = testing_support::headlessSettings();
        ASSERT_TRUE(theEngine().init(settings)) << "no Direct3D 11 device";
        ASSERT_NE(dynamic_cast<RendererD3D11*>(theEngine().getRenderer().get()), nullptr);
        shader = theEngine().getCache()->getShader(PROGRAM_TEXTURE);
        ASSERT_TRUE(shader);
        for (int i = 0; i < 2; ++i)
        {
            std::vector<uint8_t> pixels;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                                                 static_cast<uint8_t>(i * 200),
                                                 static_cast<uint8_t>((x + y) % 5 == 0 ? 90 : 255)});
            textures.push_back(renderer().loadTextureFromData(pixels.data(), Size2(16, 16), false, true));
            ASSERT_TRUE(textures.back());
        }
    }
    void TearDown() override
    {
        theEngine().end();
        std::remove(screenshot.c_str());
    }

    Renderer& renderer() { return *theEngine().getRenderer(); }

    // A quad centred on the origin, texture coordinate (0, 0) at its top-left corner; flips swap
    // the coordinates as a flipped sprite does.
    std::shared_ptr<MeshBuffer> quad(float width, float height, const Color& color, bool flipX = false,
                                     bool flipY = false)
    {
        const float halfW = width * 0.5F;
        const float halfH = height * 0.5F;
        const float left = flipX ? 1.0F : 0.0F;
        const float top = flipY ? 1.0F : 0.0F;
        const VertexPCT vertices[] = {
            {{-halfW, halfH, 0.0F}, color, {left, top}},
            {{halfW, halfH, 0.0F}, color, {1.0F - left, top}},
            {{-halfW, -halfH, 0.0F}, color, {left, 1.0F - top}},
            {{halfW, -halfH, 0.0F}, color, {1.0F - left, 1.0F - top}},
        };
        const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
        return renderer().createMeshBuffer(indices, sizeof(uint16_t), 6, false, vertices, sizeof(VertexPCT),
                                           4, true, VertexPCT::ATTRIBUTES);
    }

    // Draws as the scene's draws do (texture, program, constants, draw), placed by the transform in
    // window pixels (origin bottom-left, y up).
    bool draw(const std::shared_ptr<MeshBuffer>& mesh, const std::shared_ptr<Texture>& texture,
              const Matrix4& transform)
    {
        const Size2& size = renderer().getSize();
        const Matrix4 projection =
            Matrix4::createOrthographicOffCenter(0.0F, size.width, 0.0F, size.height, -1.0F, 1.0F);
        renderer().bindTexture(texture, 0);
        renderer().bindShader(shader);
        shader->setVertexShaderConstant(0, std::vector<Matrix4>{projection * transform});
        return renderer().drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST);
    }

    // The back buffer through a screenshot, RGBA rows top first.
    std::vector<uint8_t> capture()
    {
        EXPECT_TRUE(renderer().saveScreenshot(screenshot));
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* loaded = stbi_load(screenshot.c_str(), &width, &height, &channels, 4);
        EXPECT_NE(loaded, nullptr);
        if (!loaded)
            return {};
        std::vector<uint8_t> pixels(loaded, loaded + static_cast<std::size_t>(width) * height * 4);
        stbi_image_free(loaded);
        EXPECT_EQ(width, 800);
        return pixels;
    }
    static Color pixelAt(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const std::size_t at = (static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)) * 4;
        if (at + 4 > pixels.size())
            return {};
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    std::vector<uint8_t> drawScene(uint32_t& submissions)
    {
        EXPECT_TRUE(testing_support::BatchScenes::drawMixed(
            renderer(),
            [this](float w, float h, const Color& c, bool fx, bool fy) { return quad(w, h, c, fx, fy); },
            [this](const std::shared_ptr<MeshBuffer>& mesh, std::size_t texture, const Matrix4& transform)
            { return draw(mesh, textures[texture], transform); }));
        renderer().flush(); // as the frame's end does, before the count is read
        submissions = renderer().getSubmissionCount();
        return capture();
    }

    std::shared_ptr<Shader> shader;
    std::vector<std::shared_ptr<Texture>> textures;
    std::string screenshot = ::testing::TempDir() + "d3d11_batch_screenshot.png";
};

// Gathering draws into batches is for speed only: the same draws paint the same pixels with and
// without it, in far fewer submissions.
TEST_F(DrawBatchD3D11Test, BatchedAndSingleDrawsPaintTheSamePixels)
{
    uint32_t batchedSubmissions = 0;
    const auto batched = drawScene(batchedSubmissions);
    renderer().setBatching(false);
    uint32_t singleSubmissions = 0;
    const auto single = drawScene(singleSubmissions);

    EXPECT_EQ(singleSubmissions, 700U);
    EXPECT_EQ(batchedSubmissions, 3U + 99U) << "601 draws of one texture in batches of 256, then 99 switches";
    ASSERT_EQ(batched.size(), single.size());
    ASSERT_FALSE(batched.empty());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < batched.size(); ++i)
        differing += batched[i] != single[i];
    EXPECT_EQ(differing, 0U) << "bytes that differ between the batched and the single draws";
}

// Pixels written into a texture between gathered draws reach only the draws made after them.
TEST_F(DrawBatchD3D11Test, ATextureChangedMidBatchKeepsItsOldPixelsForEarlierDraws)
{
    renderer().setClearColor(Color(0, 0, 0, 255));
    renderer().clear();
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const std::vector<uint8_t> green = {0, 255, 0, 255};
    auto texture = renderer().loadTextureFromData(red.data(), Size2(1, 1), true, false);
    ASSERT_TRUE(texture);
    const auto square = quad(40.0F, 40.0F, Color::WHITE);
    ASSERT_TRUE(draw(square, texture, Matrix4::createTranslation(100.0F, 300.0F, 0.0F)));
    ASSERT_TRUE(texture->upload(green.data(), Size2(1, 1)));
    ASSERT_TRUE(draw(square, texture, Matrix4::createTranslation(300.0F, 300.0F, 0.0F)));
    const auto pixels = capture();
    EXPECT_TRUE(near(pixelAt(pixels, 100, 300), Color(255, 0, 0, 255)));
    EXPECT_TRUE(near(pixelAt(pixels, 300, 300), Color(0, 255, 0, 255)));
}

// Cutting sprite quads down to what their pictures can show leaves the colours as the whole quads
// paint them, give or take the last bit of a rounding.
TEST_F(DrawBatchD3D11Test, TrimmedQuadsPaintTheSameColours)
{
    const auto dome = testing_support::BatchScenes::domeTexture(renderer());
    ASSERT_TRUE(dome && dome->getCoverage().isKnown());
    const auto drawFrame = [&](bool trimming)
    {
        renderer().setTrimming(trimming);
        EXPECT_TRUE(testing_support::BatchScenes::drawDomes(
            renderer(), [&](const std::shared_ptr<MeshBuffer>& mesh, std::size_t, const Matrix4& transform)
            { return draw(mesh, dome, transform); }));
        return capture();
    };
    const auto whole = drawFrame(false);
    const auto trimmed = drawFrame(true);
    ASSERT_FALSE(whole.empty());
    std::size_t differing = 0;
    EXPECT_LE(testing_support::BatchScenes::largestColourDifference(whole, trimmed, differing), 1)
        << differing << " colour bytes differ";
    EXPECT_LT(differing, whole.size() / 1000) << "only a rounding here and there";
}
} // namespace
