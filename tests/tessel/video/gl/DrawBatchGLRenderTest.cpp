#include "support/BatchScenes.h"
#include "support/GLFixture.h"

#include "tessel/video/ProgramNames.h"
#include "tessel/video/Texture.h"
#include "tessel/video/gl/RendererGL.h"

#include <vector>

using namespace tessel;
using namespace tessel::video;

namespace
{
class DrawBatchGLTest : public testing_support::GLFixture
{
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        shader = cachedShader(PROGRAM_TEXTURE);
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

    std::vector<uint8_t> drawScene(uint32_t& submissions)
    {
        EXPECT_TRUE(testing_support::BatchScenes::drawMixed(
            renderer(),
            [this](float w, float h, const Color& c, bool fx, bool fy) { return quad(w, h, c, fx, fy); },
            [this](const std::shared_ptr<MeshBuffer>& mesh, std::size_t texture, const Matrix4& transform)
            { return draw(mesh, shader, textures[texture], transform); }));
        uint32_t width = 0;
        uint32_t height = 0;
        auto pixels = renderer().readPixels(width, height);
        submissions = renderer().getSubmissionCount();
        return pixels;
    }

    std::shared_ptr<Shader> shader;
    std::vector<std::shared_ptr<Texture>> textures;
};

// Gathering draws into batches is for speed only: the same draws paint exactly the same pixels
// with and without it, in far fewer submissions.
TEST_F(DrawBatchGLTest, BatchedAndSingleDrawsPaintTheSamePixels)
{
    uint32_t batchedSubmissions = 0;
    const auto batched = drawScene(batchedSubmissions);
    renderer().setBatching(false);
    uint32_t singleSubmissions = 0;
    const auto single = drawScene(singleSubmissions);

    EXPECT_EQ(singleSubmissions, 700U);
    EXPECT_EQ(batchedSubmissions, 3U + 99U) << "601 draws of one texture in batches of 256, then 99 switches";
    ASSERT_EQ(batched.size(), single.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < batched.size(); ++i)
        differing += batched[i] != single[i];
    EXPECT_EQ(differing, 0U) << "bytes that differ between the batched and the single draws";
}

// Pixels written into a texture between gathered draws reach only the draws made after them.
TEST_F(DrawBatchGLTest, ATextureChangedMidBatchKeepsItsOldPixelsForEarlierDraws)
{
    renderer().setClearColor(Color(0, 0, 0, 255));
    renderer().clear();
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const std::vector<uint8_t> green = {0, 255, 0, 255};
    auto texture = renderer().loadTextureFromData(red.data(), Size2(1, 1), true, false);
    ASSERT_TRUE(texture);
    const auto square = quad(40.0F, 40.0F, Color::WHITE);
    ASSERT_TRUE(draw(square, shader, texture, Matrix4::createTranslation(100.0F, 300.0F, 0.0F)));
    ASSERT_TRUE(texture->upload(green.data(), Size2(1, 1)));
    ASSERT_TRUE(draw(square, shader, texture, Matrix4::createTranslation(300.0F, 300.0F, 0.0F)));
    EXPECT_TRUE(testing_support::near(pixel(100, 300), Color(255, 0, 0, 255)));
    EXPECT_TRUE(testing_support::near(pixel(300, 300), Color(0, 255, 0, 255)));
}

// Cutting sprite quads down to what their pictures can show leaves out fragments, not colours:
// every pixel's colour is what the whole quads paint, give or take the last bit of a rounding
// (the cut pieces interpolate their texture coordinates from other corners).
TEST_F(DrawBatchGLTest, TrimmedQuadsPaintTheSameColoursWithFewerFragments)
{
    const auto dome = testing_support::BatchScenes::domeTexture(renderer());
    ASSERT_TRUE(dome && dome->getCoverage().isKnown());
    const auto drawFrame = [&](bool trimming, double& overdraw)
    {
        renderer().setTrimming(trimming);
        renderer().setFragmentCounting(true);
        EXPECT_TRUE(testing_support::BatchScenes::drawDomes(
            renderer(), [&](const std::shared_ptr<MeshBuffer>& mesh, std::size_t, const Matrix4& transform)
            { return draw(mesh, shader, dome, transform); }));
        uint32_t width = 0;
        uint32_t height = 0;
        auto frame = renderer().readPixels(width, height);
        renderer().present();
        overdraw = renderer().getOverdraw();
        renderer().setFragmentCounting(false);
        return frame;
    };
    double wholeOverdraw = 0.0;
    double trimmedOverdraw = 0.0;
    const auto whole = drawFrame(false, wholeOverdraw);
    const auto trimmed = drawFrame(true, trimmedOverdraw);

    std::size_t differing = 0;
    EXPECT_LE(testing_support::BatchScenes::largestColourDifference(whole, trimmed, differing), 1)
        << differing << " colour bytes differ";
    EXPECT_LT(differing, whole.size() / 1000) << "only a rounding here and there";
    // The count is an average over the frames counted: the second frame's own is what it added.
    trimmedOverdraw = 2.0 * trimmedOverdraw - wholeOverdraw;
    EXPECT_LT(trimmedOverdraw, wholeOverdraw * 0.8)
        << "whole " << wholeOverdraw << ", trimmed " << trimmedOverdraw;
}
} // namespace
