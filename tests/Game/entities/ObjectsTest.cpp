/*
 * Runs entities in stepped worlds and checks how they behave: enemies turning at walls and dying,
 * arrows, portals, updrafts, levers, check points, the finish, breaking, melting, mirroring and
 * parallax, and bats. Each test builds a level from `LevelText`, mostly on a row of floor tiles.
 * It often spawns a runner and advances the world by fixed steps, then reads the entities' state.
 * Tests with several cases create a new `TestWorld` for each case so one case cannot carry over
 * into the next. Entities are found by the "id" given in the level text.
 */
#include "EntityFixture.h"

#include "entities/Arrow.h"
#include "entities/Bat.h"
#include "entities/CheckPoint.h"
#include "entities/Debris.h"
#include "entities/Direction.h"
#include "entities/Enemy.h"
#include "entities/FinishPoint.h"
#include "entities/Level.h"
#include "entities/Lever.h"
#include "entities/Object.h"
#include "entities/Portal.h"
#include "entities/Updraft.h"
#include "level/LevelFile.h"
#include "tessel/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace entities_test;
using Grimvale::DIRECTION_LEFT;
using Grimvale::DIRECTION_RIGHT;
using Grimvale::Object;
using Grimvale::Updraft;

namespace
{
class ObjectsTest : public EntityFixture
{
protected:
    // Returns the first entity with the id, cast to `T`. It is empty if no entity has that id or
    // if the first match is of another class.
    template <typename T> std::shared_ptr<T> entityWithId(uint32_t id) const
    {
        for (const auto& entity : world->level->getEntities())
            if (entity->getId() == id)
                return std::dynamic_pointer_cast<T>(entity);
        return nullptr;
    }
};

TEST_F(ObjectsTest, AnEnemyTurnsAtAWallOnlyWhileOnTheGround)
{
    struct Case
    {
        const char* name;
        float x, y;
    };
    // One walker starts standing on the floor and walks into the wall. The other starts at 400
    // beside the wall and falls along it. Only the first should turn on contact; the falling one
    // must wait until it lands.
    for (const Case& c :
         {Case{"walking into the wall", 0.0F, 114.0F}, Case{"falling along the wall", 128.0F, 400.0F}})
    {
        SCOPED_TRACE(c.name);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.objects = floorTiles(-400.0F, 10) + ", " + wallColumn(200.0F, 6);
        level.enemies = enemy(2, c.x, c.y);
        ASSERT_TRUE(build(level));
        auto walker = world->level->getEnemies().front();

        bool turnedInTheAir = false;
        int step = 0;
        // Stepping stops as soon as the walker faces left, or after 120 steps, so the checks below
        // see the state at the turn.
        for (; step < 120 && walker->getDirection() == DIRECTION_RIGHT; ++step)
        {
            world->step();
            // The flag records any step where the walker is falling and already faces left, which
            // would mean it turned in the air.
            turnedInTheAir =
                turnedInTheAir || (walker->isFalling() && walker->getDirection() == DIRECTION_LEFT);
            if (walker->isFalling())
            {
                EXPECT_EQ(0.0F, walker->getBody()->velocity.x) << "drops straight down";
            }
        }
        EXPECT_EQ(DIRECTION_LEFT, walker->getDirection());
        EXPECT_FALSE(turnedInTheAir);
        EXPECT_FALSE(walker->isFalling());
        EXPECT_EQ(-1.0F, walker->getScale().x);
        const float turnedAt = walker->getPosition().x;
        world->steps(10);
        // After the turn, 10 steps must carry it more than 30 units back to the left.
        EXPECT_LT(walker->getPosition().x, turnedAt - 30.0F) << "walks back";
    }
}

TEST_F(ObjectsTest, AKilledEnemyStopsBlockingRunnersUntilReset)
{
    LevelText level;
    level.objects = floorTiles(-400.0F, 10);
    level.enemies = enemy(2, 100.0F, 114.0F);
    ASSERT_TRUE(build(level));
    auto walker = world->level->getEnemies().front();
    world->steps(5);
    walker->die();
    EXPECT_FALSE(walker->isAlive());
    // A dead enemy's body changes category, and its mask keeps only objects, so it still lies on
    // the floor but runners pass through it.
    EXPECT_EQ(Grimvale::CATEGORY_DEAD_ENEMY, walker->getBody()->category);
    EXPECT_EQ(Grimvale::CATEGORY_OBJECT, walker->getBody()->mask);
    EXPECT_TRUE(walker->getHitSprite()->isVisible());
    EXPECT_TRUE(world->level->hasChild(walker->getGhostSprite()));
    world->steps(30);
    EXPECT_NEAR(114.0F, walker->getPosition().y, 1.0F) << "still lies on the floor";

    walker->reset();
    EXPECT_TRUE(walker->isAlive());
    EXPECT_EQ(tessel::Vector2(100.0F, 114.0F), walker->getPosition());
    EXPECT_EQ(Grimvale::CATEGORY_ENEMY, walker->getBody()->category);
    EXPECT_FALSE(walker->getHitSprite()->isVisible());
    // `reset` puts the hit sprite back at the definition's image offset with full opacity, and
    // hides it again.
    EXPECT_EQ(walker->getDefinition()->imageOffset, walker->getHitSprite()->getPosition());
    EXPECT_EQ(1.0F, walker->getHitSprite()->getOpacity());
    EXPECT_FALSE(walker->getGhostSprite()->hasParent());
}

TEST_F(ObjectsTest, AnArrowTurnsOnlyWhatMovesTheOtherWay)
{
    struct Case
    {
        const char* name;
        bool arrowLeft;
        bool walker; // an enemy instead of a runner
        int32_t directionAfter;
    };
    const Case cases[] = {
        {"runner against the arrow", true, false, DIRECTION_LEFT},
        {"runner along the arrow", false, false, DIRECTION_RIGHT},
        {"walker against the arrow", true, true, DIRECTION_LEFT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.objects = floorTiles(-400.0F, 12) + ", " +
                        object(40, 200.0F, 100.0F, c.arrowLeft ? R"(, "id": 9)" : R"(, "id": 9)");
        // The arrow is written last, so the last "flipX": false belongs to it. 14 is the length of
        // that text, which is replaced to flip only the arrow.
        if (c.arrowLeft)
            level.objects.replace(level.objects.rfind("\"flipX\": false"), 14, "\"flipX\": true");
        if (c.walker)
            level.enemies = enemy(2, 0.0F, 114.0F);
        ASSERT_TRUE(build(level));
        auto arrow = entityWithId<Grimvale::Arrow>(9);
        ASSERT_TRUE(arrow);
        EXPECT_EQ(c.arrowLeft ? DIRECTION_LEFT : DIRECTION_RIGHT, arrow->getDirection());

        std::shared_ptr<Grimvale::Player> runner;
        if (!c.walker)
            runner = spawnPlayer();
        bool animated = false;
        for (int i = 0; i < 60; ++i)
        {
            world->step();
            // The still sprite is hidden while the turning animation plays, so any step with it
            // hidden counts as a turn being shown.
            animated = animated || !arrow->getSprite()->isVisible();
        }
        const int32_t direction =
            c.walker ? world->level->getEnemies().front()->getDirection() : runner->getDirection();
        EXPECT_EQ(c.directionAfter, direction);
        if (!c.arrowLeft)
        {
            EXPECT_FALSE(animated) << "nothing to turn, nothing to show";
        }
        EXPECT_TRUE(arrow->getSprite()->isVisible()) << "the still picture is back after the animation";
    }
}

TEST_F(ObjectsTest, APortalSendsRunnersToItsPartnerButNotStraightBack)
{
    LevelText level;
    level.objects = floorTiles(-400.0F, 30) + ", " +
                    object(45, 300.0F, 120.0F, R"(, "id": 1, "connectedEntityId": 2)") + ", " +
                    object(46, 1500.0F, 120.0F, R"(, "id": 2, "connectedEntityId": 1)");
    ASSERT_TRUE(build(level));
    auto first = entityWithId<Grimvale::Portal>(1);
    auto second = entityWithId<Grimvale::Portal>(2);
    ASSERT_TRUE(first && second);
    // Each portal names the other, so the first links to the second.
    ASSERT_EQ(second, first->getLinkedPortal());

    auto runner = spawnPlayer();
    // The runner starts left of the first portal at 300. It must reach it and be moved past 1000
    // within 40 steps.
    for (int i = 0; i < 40 && runner->getPosition().x < 1000.0F; ++i)
        world->step();
    ASSERT_GT(runner->getPosition().x, 1000.0F) << "sent to the second portal";
    world->steps(30);
    EXPECT_GT(runner->getPosition().x, 1600.0F) << "kept running out of the arrival portal";
    // The arrival is not sent straight back because the portal remembers it. The empty list shows
    // that the memory is dropped once the runner has left.
    EXPECT_TRUE(second->getArrivals().empty()) << "forgotten once it left";

    runner->setDirection(DIRECTION_LEFT);
    for (int i = 0; i < 60 && runner->getPosition().x > 1000.0F; ++i)
        world->step();
    // Running left into the second portal, now forgotten, sends it back past the first.
    EXPECT_LT(runner->getPosition().x, 400.0F) << "touching it again sends it back";
    EXPECT_EQ(DIRECTION_RIGHT, runner->getDirection()) << "facing the way the arrival portal faces";
}

TEST_F(ObjectsTest, APortalLinkedToSomethingElseDoesNothing)
{
    LevelText level;
    level.objects = floorTiles(-400.0F, 20) + ", " +
                    object(45, 300.0F, 120.0F, R"(, "id": 1, "connectedEntityId": 2)") + ", " +
                    object(1, 1500.0F, 600.0F, R"(, "id": 2)");
    ASSERT_TRUE(build(level));
    auto portal = entityWithId<Grimvale::Portal>(1);
    // The connected entity is not a portal, so no link is made, although the connection itself is
    // kept.
    EXPECT_FALSE(portal->getLinkedPortal());
    EXPECT_TRUE(portal->getConnectedEntity());
    auto runner = spawnPlayer();
    float last = runner->getPosition().x;
    for (int i = 0; i < 40; ++i)
    {
        world->step();
        // A move of 40 units or more within one step would mean the runner was teleported.
        EXPECT_LT(runner->getPosition().x - last, 40.0F) << "no jump in position";
        last = runner->getPosition().x;
    }
}

// The updraft's definition: a column three tiles wide and six high, standing here on the floor.
constexpr int UPDRAFT = 97;
// UPDRAFT_HALF_WIDTH is half of three 80-unit tiles. The 240 in UPDRAFT_Y is half of six tiles,
// which puts the column's centre 240 above 40 so it stands on the floor.
constexpr float UPDRAFT_X = 600.0F;
constexpr float UPDRAFT_HALF_WIDTH = 120.0F;
constexpr float UPDRAFT_Y = 40.0F + 240.0F;
// The runner's centre height while it stands on the floor.
constexpr float STANDING_Y = 100.0F;

struct UpdraftFlight
{
    float highest = 0.0F;      // the runner's highest centre
    bool landedBeyond = false; // stood on the floor again past the column
};

TEST_F(ObjectsTest, AnUpdraftCarriesARunnerUpAndLetsItFallOnceItLeaves)
{
    struct Case
    {
        const char* name;
        // The press comes at x 280: the column's left edge at 480, less 200.
        int jumpSteps; // 0: runs in without a press; else held this long, pressed 2.5 tiles before the column
        bool wind;
    };
    const Case cases[] = {
        {"running in", 0, true}, {"a held jump into it", 18, true}, {"the same jump, no wind", 18, false}};
    std::vector<UpdraftFlight> flights;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LevelText level;
        level.objects = floorTiles(-400.0F, 40) + (c.wind ? ", " + object(UPDRAFT, UPDRAFT_X, UPDRAFT_Y) : "");
        ASSERT_TRUE(build(level));
        if (c.wind)
        {
            ASSERT_TRUE(std::dynamic_pointer_cast<Updraft>(world->level->getEntities().back()));
        }
        auto runner = spawnPlayer();
        ASSERT_TRUE(stepUntilGrounded(*runner));

        UpdraftFlight flight;
        bool pressed = false;
        int held = 0;
        for (int i = 0; i < 240 && !flight.landedBeyond; ++i)
        {
            const float x = runner->getPosition().x;
            if (c.jumpSteps && !pressed && x > UPDRAFT_X - UPDRAFT_HALF_WIDTH - 200.0F)
            {
                runner->getController()->press();
                pressed = true;
            }
            // `held` counts from the step of the press, so the release comes `jumpSteps` steps
            // after it.
            if (pressed && ++held == c.jumpSteps)
                runner->getController()->release();
            world->step();
            ASSERT_TRUE(runner->isAlive());
            flight.highest = std::max(flight.highest, runner->getPosition().y);
            // This uses x as read before the step, so the runner must already have been past the
            // column's right edge, at 720, when it stood on the floor.
            flight.landedBeyond = runner->isGrounded() && x > UPDRAFT_X + UPDRAFT_HALF_WIDTH;
        }
        if (c.wind)
        {
            EXPECT_GT(flight.highest, STANDING_Y + 4 * 80.0F) << "carried up several tiles";
        }
        EXPECT_TRUE(flight.landedBeyond) << "fell to the floor again after leaving the column";
        EXPECT_NEAR(STANDING_Y, runner->getPosition().y, 2.0F);
        flights.push_back(flight);
    }
    // The held jump must top running in, and also the same jump without wind, by more than 40
    // units each.
    EXPECT_GT(flights[1].highest, flights[0].highest + 40.0F) << "a held jump into the wind goes higher";
    EXPECT_GT(flights[1].highest, flights[2].highest + 40.0F) << "than it goes without the wind, too";
}

TEST_F(ObjectsTest, AnUpdraftTurnsAFallIntoARiseTowardsItsSpeed)
{
    const float step = 1.0F / 60.0F;
    const float gravity = -24.0F;
    for (const float start : {-6.0F, 0.0F, 5.0F})
    {
        SCOPED_TRACE(testing::Message() << "from " << start);
        float speed = start;
        int stepsToRise = -1;
        for (int i = 0; i < 120; ++i)
        {
            // `lift` alone is applied to the vertical speed, and then gravity for the step, as the
            // world applies it. This shows that the lift beats gravity rather than cancelling it.
            speed = Updraft::lift(speed, step, gravity) + gravity * step; // the world's gravity follows
            if (stepsToRise < 0 && speed > 0.0F)
                stepsToRise = i + 1;
        }
        // `stepsToRise` is the first step with a positive speed. Starting at -6, 0 and 5, it must
        // come within 12 steps of 1/60 s.
        EXPECT_LE(stepsToRise, 12) << "rising within a fifth of a second";
        // After 120 steps the speed has settled at `RISE_SPEED` whatever speed it started from.
        EXPECT_NEAR(Updraft::RISE_SPEED, speed, 1e-3F);
    }
}

TEST_F(ObjectsTest, AnUpdraftLiftsNoEnemy)
{
    LevelText level;
    level.objects = floorTiles(-400.0F, 20) + ", " + object(UPDRAFT, UPDRAFT_X, UPDRAFT_Y);
    level.enemies = enemy(4, UPDRAFT_X, 120.0F); // a skeleton standing in the wind
    level.spawnLeft = true;                        // the runner keeps the world stepping, far away
    ASSERT_TRUE(build(level));
    const auto skeleton = world->level->getEnemies().front();
    ASSERT_TRUE(spawnPlayer());
    world->steps(30);
    // The first 30 steps let the skeleton settle. After that, its height must not change at all in
    // the wind.
    const float standing = skeleton->getPosition().y;
    world->steps(60);
    EXPECT_FLOAT_EQ(standing, skeleton->getPosition().y);
}

TEST_F(ObjectsTest, ALeverTrailFliesToItsTargetAndActivatesIt)
{
    struct Case
    {
        const char* name;
        int targetDefinition; // 0: no target
        bool pulledByWalker;
    };
    // Target 59 is expected to leave no debris and 52 to break into `DEBRIS_COUNT` pieces. The
    // walker case shows that an enemy can pull a lever too. The case with no target has no entity
    // with id 5.
    const Case cases[] = {
        {"door", 59, false},
        {"breakable", 52, false},
        {"door pulled by a walker", 59, true},
        {"no target", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.objects = floorTiles(-400.0F, 12) + ", " +
                        object(51, 200.0F, 80.0F, R"(, "id": 3, "connectedEntityId": 5)");
        if (c.targetDefinition)
            level.objects += ", " + object(c.targetDefinition, 600.0F, 600.0F, R"(, "id": 5)");
        if (c.pulledByWalker)
            level.enemies = enemy(2, 0.0F, 114.0F);
        ASSERT_TRUE(build(level));
        auto lever = entityWithId<Grimvale::Lever>(3);
        ASSERT_TRUE(lever);
        if (!c.pulledByWalker)
            spawnPlayer();

        // The lever at 200 is pulled once a runner or walker passes over it; 60 steps are allowed
        // for that.
        for (int i = 0; i < 60 && !lever->isTriggered(); ++i)
            world->step();
        ASSERT_TRUE(lever->isTriggered());
        world->steps(40); // 2000 units per second over some 570 units: about 17 steps
        if (!c.targetDefinition)
        {
            // With nothing to reach, the lever is pulled but the trail never finishes.
            EXPECT_FALSE(lever->isDone()) << "nothing to reach";
            continue;
        }
        EXPECT_TRUE(lever->isDone());
        auto target = entityWithId<Object>(5);
        // On arrival the target's body is switched off and its picture is hidden.
        EXPECT_FALSE(target->getBody()->active);
        EXPECT_FALSE(target->getSprite()->isVisible());
        EXPECT_EQ(c.targetDefinition == 52 ? static_cast<size_t>(Object::DEBRIS_COUNT) : 0U,
                  target->getDebris().size());

        lever->reset();
        target->reset();
        EXPECT_FALSE(lever->isTriggered());
        // Each reset only restores its own entity, so the lever and the target are reset
        // separately.
        EXPECT_TRUE(target->getBody()->active);
    }
}

TEST_F(ObjectsTest, ACheckPointLightsOnceAndRunnersComeBackThere)
{
    LevelText level;
    level.objects = floorTiles(-400.0F, 12);
    level.checkPoints = R"({"id": 4, "order": 1, "flipX": true, "positionX": 300, "positionY": 150})";
    ASSERT_TRUE(build(level));
    auto checkPoint = world->level->getCheckPoints().front();
    auto runner = spawnPlayer();
    world->steps(40);
    EXPECT_TRUE(checkPoint->isLit());
    // The runner is inside the check point for several steps, yet the world is told only once.
    EXPECT_EQ(1, world->checkPointCalls) << "lit once although touched for several steps";
    EXPECT_EQ(checkPoint, world->checkPoint);

    runner->die();
    runner->reset();
    // `die` then `reset` respawns the runner at the check point, facing left as its flipX says.
    EXPECT_EQ(tessel::Vector2(300.0F, 150.0F), runner->getPosition());
    EXPECT_EQ(DIRECTION_LEFT, runner->getDirection());
    checkPoint->reset();
    EXPECT_TRUE(checkPoint->isLit()) << "stays lit when the level restarts";
}

TEST_F(ObjectsTest, TwoRunnersReachingTheFinishInOneStepAreBothPetrified)
{
    LevelText level;
    level.objects = floorTiles(-400.0F, 12);
    level.finishPoints = R"({"positionX": 300, "positionY": 150})";
    ASSERT_TRUE(build(level));
    auto first = spawnPlayer(0);
    auto second = spawnPlayer(1);
    int firstFinishStep = -1;
    for (int i = 0; i < 40; ++i)
    {
        world->step();
        if (world->finishCalls > 0 && firstFinishStep < 0)
        {
            firstFinishStep = i;
            // The first step with any finish call must already have both calls, so both runners
            // arrive in the same step.
            EXPECT_EQ(2, world->finishCalls) << "once per runner contact";
        }
    }
    EXPECT_TRUE(world->level->getFinishPoints().front()->isReached());
    // Once the finish point is reached, later steps make no more calls.
    EXPECT_EQ(2, world->finishCalls) << "and never again";
    for (const auto& runner : {first, second})
    {
        EXPECT_TRUE(runner->isPetrified());
        EXPECT_EQ(Grimvale::PlayerState::ROCK, runner->getState());
    }
}

TEST_F(ObjectsTest, BreakingLeavesPiecesAroundTheObjectAndResetRemovesThem)
{
    LevelText level;
    level.objects = floorTiles(-400.0F, 12) + ", " + object(52, 200.0F, 300.0F, R"(, "id": 6)");
    ASSERT_TRUE(build(level));
    auto breakable = entityWithId<Object>(6);
    breakable->breakIntoDebris();
    ASSERT_EQ(static_cast<size_t>(Object::DEBRIS_COUNT), breakable->getDebris().size());
    for (const auto& piece : breakable->getDebris())
    {
        EXPECT_TRUE(world->level->hasChild(piece));
        // Each piece starts within 40 units of the object's position on both axes.
        EXPECT_LE(std::fabs(piece->getPosition().x - 200.0F), 40.0F);
        EXPECT_LE(std::fabs(piece->getPosition().y - 300.0F), 40.0F);
    }
    world->steps(30);
    // A copy of the piece pointers is kept, because `reset` empties the object's list and the last
    // check must still reach the pieces.
    const auto pieces = breakable->getDebris();
    for (const auto& piece : pieces)
        EXPECT_LT(piece->getPosition().y, 300.0F) << "pieces fall";

    breakable->reset();
    EXPECT_TRUE(breakable->getDebris().empty());
    for (const auto& piece : pieces)
        EXPECT_FALSE(piece->hasParent());
    EXPECT_TRUE(breakable->getSprite()->isVisible());
    EXPECT_TRUE(breakable->getBody()->active);
    // `reset` also zeroes the body's velocity, besides turning it back on.
    EXPECT_EQ(tessel::Vector2(), breakable->getBody()->velocity);
}

TEST_F(ObjectsTest, MeltingStartsOnceAndDropsTheBodyAfter0Point3Seconds)
{
    LevelText level;
    level.objects = object(56, 0.0F, 0.0F, R"(, "id": 8)");
    ASSERT_TRUE(build(level));
    auto sand = entityWithId<Object>(8);
    sand->melt();
    const uint32_t frame = sand->getAnimationSprite()->getCurrentFrame();
    world->steps(3);
    sand->melt();
    // A second `melt` while melting must not send the animation back to an earlier frame.
    EXPECT_GE(sand->getAnimationSprite()->getCurrentFrame(), frame) << "not restarted";
    world->steps(14);
    // The body is checked after 17 steps and again after 22, on either side of the delay in the
    // test's name.
    EXPECT_TRUE(sand->getBody()->active);
    world->steps(5);
    EXPECT_FALSE(sand->getBody()->active);
}

TEST_F(ObjectsTest, MirroringAndParallaxMoveOnlyTheNode)
{
    LevelText level;
    level.objects = object(60, 10.0F, 0.0F, R"(, "id": 2, "depth": 50)");
    ASSERT_TRUE(build(level));
    auto scenery = entityWithId<Object>(2);
    scenery->setScale(tessel::Vector2(2.0F, 3.0F));
    scenery->setFlippedX(true);
    // The flip is kept through later `setScale` calls. `getScale` stays the unflipped value, while
    // the node's x is negated.
    EXPECT_EQ(tessel::Vector2(-2.0F, 3.0F), scenery->Node::getScale());
    EXPECT_EQ(tessel::Vector2(2.0F, 3.0F), scenery->getScale());
    scenery->setScale(tessel::Vector2(1.0F, 1.0F));
    EXPECT_EQ(tessel::Vector2(-1.0F, 1.0F), scenery->Node::getScale());

    world->camera = tessel::Vector2(200.0F, 0.0F);
    scenery->update(testing_support::TestWorld::STEP);
    // With depth 50 and the camera at x 200, the node is drawn 100 to the right (10 + 100 = 110).
    // The entity's position stays 10.
    EXPECT_EQ(tessel::Vector2(110.0F, 0.0F), scenery->Node::getPosition());
    EXPECT_EQ(tessel::Vector2(10.0F, 0.0F), scenery->getPosition());
}

TEST_F(ObjectsTest, ABatFlapsWheneverItIsShown)
{
    LevelText level;
    level.objects = object(50, 0.0F, 300.0F, R"(, "id": 1)");
    ASSERT_TRUE(build(level));
    auto bat = entityWithId<Grimvale::Bat>(1);
    ASSERT_TRUE(bat);
    // A bat has no body, as the class cases in LevelTest also show.
    EXPECT_FALSE(bat->getBody());
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE(bat->getSprite()->isVisible());
        EXPECT_TRUE(bat->getAnimationSprite()->isVisible());
        // The playing check only applies when the animation has more than one frame. The second
        // round repeats every check after a `reset`.
        if (bat->getAnimationSprite()->getFrameCount() > 1)
        {
            EXPECT_TRUE(bat->getAnimationSprite()->isPlaying());
        }
        bat->reset();
    }
}
} // namespace
