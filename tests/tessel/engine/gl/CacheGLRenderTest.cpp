#include "support/GLFixture.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Texture.h"
#include "tessel/video/gl/RendererGL.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace tessel;

namespace
{
class CacheGLTest : public testing_support::GLFixture
{
};

std::vector<uint8_t> colourOnly(std::vector<uint8_t> rgba)
{
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;
    return rgba;
}

// Warming the textures up draws each once on the device, yet leaves the picture as it was and the
// bindings of the frame being drawn in place.
TEST_F(CacheGLTest, WarmUpDrawsEveryTextureWithoutATraceOnScreen)
{
    Cache& cache = *theEngine().getCache();
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    const std::vector<uint8_t> odd(5 * 3 * 4, 200);
    ASSERT_TRUE(cache.getTexture(writePng("white.png", 4, 4, white)));
    ASSERT_TRUE(cache.getTexture(writePng("odd.png", 5, 3, odd)));

    renderer().setClearColor(Color(90, 120, 150, 255));
    renderer().clear();
    const auto shader = cachedShader(video::PROGRAM_TEXTURE);
    const std::vector<uint8_t> red = {250, 20, 20, 255};
    const auto uncached = renderer().loadTextureFromData(red.data(), Size2(1, 1), false, true);
    ASSERT_TRUE(shader && uncached);
    ASSERT_TRUE(draw(quad(40.0F, 40.0F, Color::WHITE), shader, uncached,
                     Matrix4::createTranslation(20.0F, 580.0F, 0.0F)));
    uint32_t width = 0;
    uint32_t height = 0;
    const auto before = renderer().readPixels(width, height);
    const uint32_t drawsBefore = renderer().getDrawCallCount();

    cache.warmUpTextures();

    EXPECT_EQ(renderer().getDrawCallCount(), drawsBefore + 2);
    EXPECT_EQ(renderer().getActiveShader(), shader);
    EXPECT_EQ(renderer().getActiveTexture(0), uncached);
    EXPECT_EQ(colourOnly(renderer().readPixels(width, height)), colourOnly(before));
}
} // namespace

namespace
{
class CachePrefetchGLTest : public testing_support::GLFixture
{
protected:
    // A 64 x 48 picture with a transparent border, drawn shrunk so that its mip levels are read.
    std::vector<uint8_t> drawShrunk(const std::shared_ptr<video::Texture>& texture)
    {
        renderer().setClearColor(Color(20, 30, 40, 255));
        renderer().clear();
        EXPECT_TRUE(
            draw(quad(64.0F, 48.0F, Color::WHITE), cachedShader(video::PROGRAM_TEXTURE), texture,
                 Matrix4::createTranslation(100.0F, 100.0F, 0.0F) * Matrix4::createScale(0.3F, 0.3F, 1.0F)));
        uint32_t width = 0;
        uint32_t height = 0;
        return renderer().readPixels(width, height);
    }
};

std::vector<uint8_t> framedPicture()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 120,
                                         static_cast<uint8_t>(x < 10 || y < 12 ? 0 : 255)});
    return pixels;
}

// A picture decoded ahead on a thread of its own becomes the texture a plain load makes: the same
// pixels at every mip level and the same map of where it shows.
TEST_F(CachePrefetchGLTest, APrefetchedPictureMakesTheSameTexture)
{
    const std::string path = writePng("framed.png", 64, 48, framedPicture());
    Cache& cache = *theEngine().getCache();
    cache.prefetchTextures({path});
    const auto prefetched = cache.getTexture(path);
    const auto loaded = renderer().loadTextureFromFile(path, false, true);
    ASSERT_TRUE(prefetched && loaded);
    EXPECT_EQ(prefetched->getFilename(), path);
    EXPECT_EQ(drawShrunk(prefetched), drawShrunk(loaded));
    const auto& ahead = prefetched->getCoverage();
    const auto& plain = loaded->getCoverage();
    ASSERT_TRUE(ahead.isKnown());
    for (uint32_t level = 0; level < 8; ++level)
        for (uint32_t row = 0; row < plain.getRows(); ++row)
            for (uint32_t column = 0; column < plain.getColumns(); ++column)
                EXPECT_EQ(ahead.mayShow(column, row, level), plain.mayShow(column, row, level))
                    << "cell " << column << ", " << row << " at level " << level;
}

// A picture that cannot be decoded ahead is looked for again when asked for, as any failed load.
TEST_F(CachePrefetchGLTest, AFailedPrefetchFallsBackToLoadingWhenAsked)
{
    Cache& cache = *theEngine().getCache();
    const std::string path = writePng("later.png", 64, 48, framedPicture());
    std::remove(path.c_str());
    cache.prefetchTextures({path});
    EXPECT_FALSE(cache.getTexture(path));
    writePng("later.png", 64, 48, framedPicture());
    EXPECT_TRUE(cache.getTexture(path));
}
} // namespace
