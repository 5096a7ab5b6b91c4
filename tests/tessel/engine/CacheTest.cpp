/*
 * Checks the engine's Cache against the recording renderer of DrawableFixture, counting file loads
 * through renderer().textureLoads. Textures are kept under the exact name asked for, and failed
 * loads are not kept. Releasing textures forces a reload but leaves sprites their old texture.
 * Shaders are looked up by program name in both directions.
 */
#include "support/DrawableFixture.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/ProgramNames.h"

#include <gtest/gtest.h>

using testing_support::DrawableFixture;

namespace
{
class CacheTest : public DrawableFixture
{
protected:
    tessel::Cache& cache() { return *tessel::theEngine().getCache(); }
};

TEST_F(CacheTest, TexturesLoadOnceUnderTheirExactName)
{
    temp.writePng("tile.png", 4, 4);
    const auto first = cache().getTexture("tile.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(cache().getTexture("tile.png", true, false), first);
    cache().preloadTexture("tile.png");
    // The second getTexture and the preload both find the kept entry, so only one load is
    // recorded.
    EXPECT_EQ(renderer().textureLoads.size(), 1U);

    // Another spelling of the same file is another entry.
    const auto dotted = cache().getTexture("./tile.png");
    ASSERT_TRUE(dotted);
    EXPECT_NE(dotted, first);
    EXPECT_EQ(renderer().textureLoads.size(), 2U);
}

TEST_F(CacheTest, FailedLoadsAreRetried)
{
    EXPECT_FALSE(cache().getTexture("later.png"));
    cache().preloadTexture("later.png");
    temp.writePng("later.png", 2, 2);
    EXPECT_TRUE(cache().getTexture("later.png"));
    // Three loads are recorded: the failed getTexture, the preload (which tries again because
    // nothing was kept), and the getTexture after the file exists.
    EXPECT_EQ(renderer().textureLoads.size(), 3U);
}

TEST_F(CacheTest, ReleasedTexturesReloadWhileSpritesKeepTheirs)
{
    temp.writePng("hero.png", 8, 8);
    auto sprite = tessel::scene::Sprite::createFromFile("hero.png");
    ASSERT_TRUE(sprite);
    const auto old = sprite->getTexture();
    cache().releaseTextures();
    const auto reloaded = cache().getTexture("hero.png");
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, old);
    // One load is for the sprite and one is for the reload after releaseTextures.
    EXPECT_EQ(renderer().textureLoads.size(), 2U);

    layer->addChild(sprite);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1U);
    // The sprite draws with the texture it took before the release, not the reloaded one.
    EXPECT_EQ(draws[0].texture, old);
}

TEST_F(CacheTest, ShadersByName)
{
    const auto shader = renderer().loadShaderFromMemory(nullptr, 0, nullptr, 0, 3);
    cache().setShader(tessel::video::PROGRAM_COLOR, shader);
    EXPECT_EQ(cache().getShader(tessel::video::PROGRAM_COLOR), shader);
    EXPECT_FALSE(cache().getShader(tessel::video::PROGRAM_GHOST));
    EXPECT_EQ(cache().getShaderName(*shader), tessel::video::PROGRAM_COLOR);
    const auto unkept = renderer().loadShaderFromMemory(nullptr, 0, nullptr, 0, 3);
    // A shader never passed to setShader has no name in the cache.
    EXPECT_EQ(cache().getShaderName(*unkept), "");
}
} // namespace
