#include "EntityFixture.h"

#include "entities/CheckPoint.h"
#include "entities/Enemy.h"
#include "level/Level.h"

#include <algorithm>
#include <cmath>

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

    int restarts = 0;
};

// Two scripted runners play the fixture level built through the real construction: jumps of
// different lengths, double taps, respawns after deaths and restarts.
TEST_F(FixtureLevelTest, TwoScriptedRunnersPlay600Steps)
{
    ASSERT_TRUE(world->loadLevel(GRIMVALE_TEST_DATA "/entities/fixture.lvl"));
    const size_t entityCount = world->level->getEntities().size();
    ASSERT_GT(entityCount, 100U);
    ASSERT_EQ(2U, world->level->getEnemies().size());
    ASSERT_EQ(2U, world->level->getCheckPoints().size());
    EXPECT_EQ(1, world->level->getCheckPoints().front()->getOrder());

    auto first = spawnPlayer(0);
    auto second = world->addPlayer(1);
    ASSERT_TRUE(first && second);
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
}
} // namespace
