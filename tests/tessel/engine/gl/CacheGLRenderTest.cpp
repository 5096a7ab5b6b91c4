#include "support/GLFixture.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/Texture.h"
#include "tessel/video/gl/RendererGL.h"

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
    const auto shader = cachedShader("shaderTexture");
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
