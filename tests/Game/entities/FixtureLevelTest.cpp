#include "EntityFixture.h"

#include "entities/CheckPoint.h"
#include "entities/Enemy.h"
#include "entities/Level.h"
#include "support/TestPaths.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/Texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace entities_test;

namespace
{
class FixtureLevelTest : public EntityFixture
{
protected:
    // What the game scene does when every runner is down: the level and the runners start over.
    void restartWhenAllAreDown()
    {
        const bool anyAlive =
            std::any_of(world->players.begin(), world->players.end(),
                        [](const auto& player) { return player->isAlive() || player->isReady(); });
        if (anyAlive)
            return;
        for (const auto& entity : world->level->getEntities())
            entity->reset();
        for (const auto& player : world->players)
            player->reset();
        ++restarts;
    }

    // Two scripted runners play the fixture level built through the real construction: jumps of
    // different lengths, double taps, respawns after deaths and restarts.
    // Returns where the runners got and how often they died, to compare plays.
    std::string play600Steps()
    {
        restarts = 0;
        if (!world->loadLevel(testing_support::testDataFolder() + "/entities/fixture.lvl"))
            return "no level";
        const size_t entityCount = world->level->getEntities().size();
        EXPECT_GT(entityCount, 100U);
        EXPECT_EQ(2U, world->level->getEnemies().size());
        EXPECT_EQ(2U, world->level->getCheckPoints().size());
        EXPECT_EQ(1, world->level->getCheckPoints().at(0)->getOrder());

        auto first = spawnPlayer(0);
        auto second = world->addPlayer(1);
        if (!first || !second)
            return "no runners";
        float furthest = 0.0F;
        for (int step = 0; step < 600; ++step)
        {
            // The first runner jumps often with holds of different lengths; the second one joins
            // late, double-taps now and then and presses to come back after a death.
            auto& one = *world->controllers[0];
            auto& two = *world->controllers[1];
            if (step % 40 == 0)
                one.press();
            if (step % 40 == 4 + (step / 40) % 15)
                one.release();
            if (step == 30 || step % 90 == 50 || step % 90 == 54)
                two.press();
            if (step % 90 == 52 || step % 90 == 56 || step % 90 == 35)
                two.release();
            world->step();
            restartWhenAllAreDown();
            for (const auto& player : world->players)
                if (player->isAlive())
                {
                    furthest = std::max(furthest, player->getPosition().x);
                    EXPECT_FALSE(std::isnan(player->getPosition().x));
                }
        }
        EXPECT_EQ(entityCount, world->level->getEntities().size()) << "the lists are never changed";
        EXPECT_GT(furthest, 1000.0F) << "the runners got somewhere";
        EXPECT_TRUE(world->started);
        return "furthest " + std::to_string(furthest) + ", deaths " + std::to_string(first->getDeathCount()) +
               "+" + std::to_string(second->getDeathCount()) + ", restarts " + std::to_string(restarts);
    }

    int restarts = 0;
};

TEST_F(FixtureLevelTest, TwoScriptedRunnersPlay600StepsAndPlayTheSameWithoutPictures)
{
    const std::string withPictures = play600Steps();

    // Again with the sound banks and definitions but not one picture or effect: sprites without
    // textures draw nothing, and nothing the entities decide may depend on them.
    world.reset();
    tessel::theEngine().end();
    testing_support::initEngine(settings);
    for (const char* file : {"definitions.json", "Master Bank.bank", "sounds.bank", "background.bank"})
        std::filesystem::copy_file(testing_support::resourcesFolder() + "/" + file, temp.path() + "/" + file);
    tessel::theEngine().getFileSystem()->addResourcePath(temp.path());
    tessel::seedRandom(7);
    world = testing_support::TestWorld::create();
    EXPECT_EQ(withPictures, play600Steps());
    EXPECT_FALSE(world->players.front()->getGhostSprite()->getTexture());
    for (const auto& child : world->level->getChildren())
        EXPECT_FALSE(std::dynamic_pointer_cast<tessel::scene::ParticleSystem>(child))
            << "effects that cannot load are not left in the level";
}
} // namespace
