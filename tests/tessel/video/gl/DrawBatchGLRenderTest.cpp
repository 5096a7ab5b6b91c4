#include "support/GLFixture.h"

#include "tessel/math/MathConstants.h"
#include "tessel/video/Texture.h"
#include "tessel/video/gl/RendererGL.h"

#include <algorithm>
#include <cstdlib>
#include <random>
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
        shader = cachedShader("shaderTexture");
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

    // Quads of several sizes, tints, flips and turns at fractional places, in runs of one texture
    // (long enough to fill more than one batch) and single draws that switch back and forth.
    std::vector<uint8_t> drawScene(uint32_t& submissions)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0.0F, 800.0F);
        std::uniform_real_distribution<float> unit(0.0F, 1.0F);
        std::vector<std::shared_ptr<MeshBuffer>> meshes;
        for (int i = 0; i < 8; ++i)
            meshes.push_back(
                quad(10.0F + 9.7F * static_cast<float>(i), 7.5F * static_cast<float>(i + 1),
                     Color(255, static_cast<uint8_t>(255 - i * 20), 255, static_cast<uint8_t>(255 - i * 25)),
                     i % 2 == 1, i % 3 == 1));
        renderer().setClearColor(Color(30, 40, 50, 255));
        renderer().clear();
        for (int i = 0; i < 700; ++i)
        {
            const int texture = i < 600 ? 0 : i % 2;
            const Matrix4 transform =
                Matrix4::createTranslation(place(random), place(random) * 0.75F, 0.0F) *
                Matrix4::createRotation(Vector3(0.0F, 0.0F, 1.0F), unit(random) * 2.0F * PI) *
                Matrix4::createScale(0.5F + unit(random), 0.5F + unit(random), 1.0F);
            EXPECT_TRUE(draw(meshes[static_cast<std::size_t>(i) % meshes.size()], shader,
                             textures[static_cast<std::size_t>(texture)], transform));
        }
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

constexpr int DOME_WIDTH = 150;
constexpr int DOME_HEIGHT = 100;

// A picture with room around it: a soft-edged dome on the lower part of a picture whose sides are
// not powers of two, nothing at all above and beside it.
std::vector<uint8_t> domePicture()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < DOME_HEIGHT; ++y)
        for (int x = 0; x < DOME_WIDTH; ++x)
        {
            const float dx = (static_cast<float>(x) - 75.0F) / 55.0F;
            const float dy = (static_cast<float>(y) - 92.0F) / 70.0F;
            const float inside = 1.0F - (dx * dx + dy * dy);
            const auto alpha =
                static_cast<uint8_t>(inside <= 0.0F ? 0.0F : std::min(255.0F, inside * 900.0F));
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(x), static_cast<uint8_t>(250 - y * 2), 90, alpha});
        }
    return pixels;
}

// Quads of the dome, whole or a part of it as a sheet frame, lying straight or turned a quarter as
// a packed frame does, tinted, at many sizes, turns and places.
std::vector<std::shared_ptr<MeshBuffer>> domeQuads(Renderer& renderer)
{
    std::vector<std::shared_ptr<MeshBuffer>> meshes;
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i)
    {
        const float u0 = i % 3 == 2 ? 10.0F / DOME_WIDTH : 0.0F;
        const float u1 = i % 3 == 2 ? 140.0F / DOME_WIDTH : 1.0F;
        const float v0 = i % 3 == 2 ? 20.0F / DOME_HEIGHT : 0.0F;
        const float w = 60.0F;
        const float h = 40.0F;
        const Color tint(255, static_cast<uint8_t>(255 - i * 30), 255, static_cast<uint8_t>(255 - i * 20));
        const bool turned = i % 2 == 1;
        // A turned frame lays the picture's rows along the quad's columns.
        const VertexPCT vertices[] = {
            {{-w / 2, h / 2, 0.0F}, tint, turned ? Vector2(u0, 1.0F) : Vector2(u0, v0)},
            {{w / 2, h / 2, 0.0F}, tint, turned ? Vector2(u0, v0) : Vector2(u1, v0)},
            {{-w / 2, -h / 2, 0.0F}, tint, turned ? Vector2(u1, 1.0F) : Vector2(u0, 1.0F)},
            {{w / 2, -h / 2, 0.0F}, tint, turned ? Vector2(u1, v0) : Vector2(u1, 1.0F)},
        };
        meshes.push_back(renderer.createMeshBuffer(indices, sizeof(uint16_t), 6, false, vertices,
                                                   sizeof(VertexPCT), 4, true, VertexPCT::ATTRIBUTES));
    }
    return meshes;
}

// Cutting sprite quads down to what their pictures can show leaves out fragments, not colours:
// every pixel's colour is what the whole quads paint, give or take the last bit of a rounding
// (the cut pieces interpolate their texture coordinates from other corners).
TEST_F(DrawBatchGLTest, TrimmedQuadsPaintTheSameColoursWithFewerFragments)
{
    const auto pixels = domePicture();
    const auto dome =
        renderer().loadTextureFromData(pixels.data(), Size2(DOME_WIDTH, DOME_HEIGHT), false, true);
    ASSERT_TRUE(dome && dome->getCoverage().isKnown());
    const auto meshes = domeQuads(renderer());
    const auto drawFrame = [&](bool trimming, double& overdraw)
    {
        renderer().setTrimming(trimming);
        renderer().setFragmentCounting(true);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(0.0F, 1.0F);
        renderer().setClearColor(Color(30, 40, 50, 255));
        renderer().clear();
        for (int i = 0; i < 300; ++i)
        {
            const float scale = i % 10 == 0 ? 0.05F + unit(random) * 0.2F : 0.3F + unit(random) * 4.0F;
            const Matrix4 transform =
                Matrix4::createTranslation(unit(random) * 800.0F, unit(random) * 600.0F, 0.0F) *
                Matrix4::createRotation(Vector3(0.0F, 0.0F, 1.0F), i % 4 == 3 ? unit(random) * 6.3F : 0.0F) *
                Matrix4::createScale(i % 5 == 1 ? -scale : scale, scale * (0.7F + unit(random) * 0.6F), 1.0F);
            EXPECT_TRUE(draw(meshes[static_cast<std::size_t>(i) % meshes.size()], shader, dome, transform));
        }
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

    ASSERT_EQ(whole.size(), trimmed.size());
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i)
    {
        if (i % 4 == 3)
            continue; // the target's alpha is not shown
        const int difference = std::abs(static_cast<int>(whole[i]) - static_cast<int>(trimmed[i]));
        largest = std::max(largest, difference);
        differing += difference != 0;
    }
    EXPECT_LE(largest, 1) << differing << " colour bytes differ";
    EXPECT_LT(differing, whole.size() / 1000) << "only a rounding here and there";
    // The count is an average over the frames counted: the second frame's own is what it added.
    trimmedOverdraw = 2.0 * trimmedOverdraw - wholeOverdraw;
    EXPECT_LT(trimmedOverdraw, wholeOverdraw * 0.8)
        << "whole " << wholeOverdraw << ", trimmed " << trimmedOverdraw;
}
} // namespace
