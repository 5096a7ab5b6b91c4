/*
 * Checks the runner's running speed, jump hold, stomping, jump buffering, wall jumps, turning
 * taps, deadly falls, hazards, petrification, death and reset. Each test builds a small level from
 * text, spawns a player into a test world and steps it. Most tests loop over a table of cases and
 * create a fresh world for each case, so no level, player or hook carries over. SCOPED_TRACE tags
 * each failure with its case. Several expectations assume a step of 1/60 s, which the jump-hold
 * test checks directly.
 */
#include "EntityFixture.h"

#include "entities/Direction.h"
#include "entities/Enemy.h"
#include "entities/Level.h"
#include "entities/Object.h"
#include "level/LevelFile.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace entities_test;
using Grimvale::Player;
using Grimvale::PlayerState;

namespace
{
// Absolute tolerance for the float speeds and hold times compared below.
constexpr float NEAR = 1e-4F;

class PlayerTest : public EntityFixture
{
protected:
    // The velocity the runner itself set in each step, before the physics step changed it.
    void recordVelocities(const Player& player)
    {
        // Each call starts a new recording and drops the earlier one. The shared_ptr lets the hook
        // and the fixture reach the same vector.
        recorded = std::make_shared<std::vector<tessel::Vector2>>();
        // Assigning afterRunners replaces any hook set earlier, so only one recording runs at a
        // time.
        world->afterRunners = [velocities = recorded, &player]
        { velocities->push_back(player.getBody()->velocity); };
    }
    // Only valid after recordVelocities; recorded is null until then.
    const std::vector<tessel::Vector2>& velocities() const { return *recorded; }

    std::shared_ptr<std::vector<tessel::Vector2>> recorded;
};

// Cases: running right, running left, and jumping. On the floor the runner's x speed is 2.4,
// signed by direction. Walking off the edge halves it to 1.2, while leaving by a jump keeps 2.4.
TEST_F(PlayerTest, RunsAt2Point4OnTheGroundAndHalvesWhenWalkingOffUnlessItJumped)
{
    struct Case
    {
        bool left;
        bool jump;
        // The x speed expected in the first step after leaving the floor.
        float airSpeed;
    };
    for (const Case& c : {Case{false, false, 1.2F}, Case{true, false, -1.2F}, Case{false, true, 2.4F}})
    {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " jump " << c.jump);
        // A fresh world per case, so the previous case's level, player and hooks are gone.
        world = testing_support::TestWorld::create();
        LevelText level;
        level.spawnLeft = c.left;
        // Only nine tiles from x -320 make a short floor, so the runner reaches its end within the
        // 60 steps allowed below.
        level.objects = floorTiles(-320.0F, 9);
        ASSERT_TRUE(build(level));
        auto player = spawnPlayer();
        ASSERT_TRUE(player);
        ASSERT_TRUE(stepUntilGrounded(*player));
        recordVelocities(*player);
        // One recorded step while grounded, in the RUN state.
        world->step();
        EXPECT_NEAR(c.left ? -2.4F : 2.4F, velocities().back().x, NEAR);
        EXPECT_EQ(PlayerState::RUN, player->getState());

        if (c.jump)
        {
            // A press followed by three steps must lift the runner. The walk-off cases skip this
            // and leave the floor at its end.
            player->getController()->press();
            world->steps(3);
            ASSERT_TRUE(player->isAirborne());
        }
        // Capped at 60 steps, so a runner that never leaves the floor fails the assert instead of
        // looping.
        for (int i = 0; i < 60 && !player->isAirborne(); ++i)
            world->step();
        ASSERT_TRUE(player->isAirborne());
        // The first airborne step supplies the x velocity compared with airSpeed.
        world->step();
        EXPECT_NEAR(c.airSpeed, velocities().back().x, NEAR);
    }
}

// While the button is held, each step sets the upward speed to startSpeed * (1 - holdTime). For
// example, at 0.1 s a normal jump gives 3.6 * 0.9 = 3.24. A bounce pad doubles the start speed to
// 7.2.
TEST_F(PlayerTest, RisingSpeedFallsFromTheStartSpeedTo70PercentOverTheFullHold)
{
    struct Case
    {
        bool bouncePad;
        float startSpeed;
    };
    for (const Case& c : {Case{false, 3.6F}, Case{true, 7.2F}})
    {
        SCOPED_TRACE(testing::Message() << "bounce pad " << c.bouncePad);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.objects = floorTiles(-1200.0F, 31);
        if (c.bouncePad)
        {
            // The runner is spawned higher so it falls onto the pad rather than the floor.
            level.objects += ", " + object(41, 0.0F, 40.0F); // top at 60, above the floor
            level.spawnY = 120.0F;
        }
        ASSERT_TRUE(build(level));
        auto player = spawnPlayer();
        ASSERT_TRUE(player);
        auto controller = player->getController();
        controller->press(); // waits in the air until the runner stands

        std::vector<std::pair<float, float>> rising; // hold time, speed set
        // Samples only steps where the held jump has begun (jumpTime > 0), pairing hold time with
        // the vertical speed the runner set.
        world->afterRunners = [&]
        {
            if (controller->pressed && controller->jumping && controller->jumpTime > 0.0F)
                rising.emplace_back(controller->jumpTime, player->getBody()->velocity.y);
        };
        // The 0.3 s hold spans about 18 steps at 1/60 s each; hence the demand below for at least
        // 17 samples.
        world->steps(40);

        ASSERT_GE(rising.size(), 17U);
        EXPECT_EQ(c.bouncePad, controller->boosted);
        for (const auto& [holdTime, speed] : rising)
            EXPECT_NEAR(c.startSpeed * (1.0F - holdTime), speed, NEAR) << "after " << holdTime << " s";
        // The first sample is one step into the hold, so jumpTime grows by 1/60 per step.
        EXPECT_NEAR(1.0F / 60.0F, rising.front().first, NEAR);
        // The hold ends when the time passes 0.3 s: the last speed lies within one step of 70 %.
        EXPECT_NEAR(0.3F, rising.back().first, 1.0F / 60.0F + NEAR);
        // The tolerance is one step's drop in speed: for 3.6 it is 0.06 around 2.52.
        EXPECT_NEAR(c.startSpeed * 0.7F, rising.back().second, c.startSpeed / 60.0F + NEAR);
        EXPECT_FALSE(controller->pressed) << "the hold limit ends the press";
    }
}

TEST_F(PlayerTest, LandingOnAnEnemyKillsItAndBouncesWhileTouchingItFromTheSideKillsTheRunner)
{
    struct Case
    {
        const char* name;
        float spawnX, spawnY;
        bool held;
        bool enemyAlive, playerAlive;
        float bounceSpeed; // set in the stomp step; 0 when there is none
    };
    // In both stomp rows the runner falls onto the enemy at x 0 and bounces: 2.7 freely, or 3.6
    // with the button held. In the side row it starts 400 units left and meets the enemy from the
    // side: the runner dies, the enemy lives, and one death is recorded.
    const Case cases[] = {
        {"stomp", 0.0F, 260.0F, false, false, true, 2.7F},
        {"stomp with the button held", 0.0F, 260.0F, true, false, true, 3.6F},
        {"side", -400.0F, 100.0F, false, true, false, 0.0F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.spawnX = c.spawnX;
        level.spawnY = c.spawnY;
        level.objects = floorTiles(-1200.0F, 31);
        // A single enemy of definition 4 at (0, 114), so getEnemies().front() is that enemy.
        level.enemies = R"({"enemyDefinitionId": 4, "positionX": 0, "positionY": 114, "rotation": 0,)"
                        R"( "scaleX": 1, "scaleY": 1, "flipX": false, "flipY": false})";
        ASSERT_TRUE(build(level));
        ASSERT_EQ(1U, world->level->getEnemies().size());
        auto enemy = world->level->getEnemies().front();
        auto player = spawnPlayer();
        ASSERT_TRUE(player);

        float stompSpeed = 0.0F;
        // Takes the vertical speed from the first step after the enemy dies; the zero check keeps
        // later steps from overwriting it. In the side row the enemy lives, so stompSpeed stays at
        // 0.
        world->afterRunners = [&]
        {
            if (!enemy->isAlive() && stompSpeed == 0.0F)
                stompSpeed = player->getBody()->velocity.y;
        };
        if (c.held)
            player->getController()->press();
        world->steps(30);

        EXPECT_EQ(c.enemyAlive, enemy->isAlive());
        EXPECT_EQ(c.playerAlive, player->isAlive());
        EXPECT_NEAR(c.bounceSpeed, stompSpeed, NEAR);
        // world->deaths gains one entry per runner death; only the side row adds one.
        EXPECT_EQ(c.playerAlive ? 0U : 1U, world->deaths.size());
    }
}

// A probe run counts the steps the fall takes. Each case then presses a fixed number of steps
// before landing: a press up to 0.2 s early still jumps on landing.
TEST_F(PlayerTest, APressWaitsUpTo0Point2SecondsForGround)
{
    LevelText level;
    level.spawnX = -300.0F;
    level.spawnY = 400.0F;
    level.objects = floorTiles(-1200.0F, 31);
    ASSERT_TRUE(build(level));
    auto probe = spawnPlayer();
    ASSERT_TRUE(probe);
    int landing = 0;
    while (!probe->isGrounded() && landing < 200)
    {
        world->step();
        ++landing;
    }
    // The 200-step cap fails the test instead of looping if the probe never lands.
    ASSERT_LT(landing, 200);

    struct Case
    {
        int stepsEarly;
        bool jumps;
    };
    // At 1/60 s per step, 0.2 s is 12 steps. So presses 3 and 10 steps early fall inside the
    // window, and 16 and 25 fall outside.
    for (const Case& c : {Case{3, true}, Case{10, true}, Case{16, false}, Case{25, false}})
    {
        SCOPED_TRACE(testing::Message() << "pressed " << c.stepsEarly << " steps before landing");
        world = testing_support::TestWorld::create();
        // The same level text is rebuilt, so the fall lasts as many steps as the probe's.
        ASSERT_TRUE(build(level));
        auto player = spawnPlayer();
        auto controller = player->getController();
        bool jumped = false;
        // Runs five steps past landing so a buffered jump has time to start. jumped latches any
        // step in which controller->jumping was true.
        for (int step = 1; step <= landing + 5; ++step)
        {
            if (step == landing - c.stepsEarly)
                controller->press();
            world->step();
            jumped = jumped || controller->jumping;
        }
        EXPECT_EQ(c.jumps, jumped);
    }
}

TEST_F(PlayerTest, WallJumpTurnsAwayFromTheWall)
{
    struct Case
    {
        bool wallOnTheLeft;
        int32_t directionAfter;
    };
    // After the jump, a wall on the right leaves the runner facing left, and a wall on the left
    // leaves it facing right.
    for (const Case& c : {Case{false, Grimvale::DIRECTION_LEFT}, Case{true, Grimvale::DIRECTION_RIGHT}})
    {
        SCOPED_TRACE(testing::Message() << "wall on the left " << c.wallOnTheLeft);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.spawnY = 300.0F;
        level.spawnLeft = c.wallOnTheLeft;
        // Object 7 at x ±110 stands beside the spawn height of 300. spawnLeft sends the runner
        // toward the wall on the left, as the first test shows it runs left.
        level.objects =
            object(7, c.wallOnTheLeft ? -110.0F : 110.0F, 300.0F) + ", " + floorTiles(-1200.0F, 31);
        ASSERT_TRUE(build(level));
        auto player = spawnPlayer();
        // Up to 30 steps to reach WALL_SLIDE. getWallSide must then read 1 for a wall on the left
        // and -1 for one on the right.
        for (int i = 0; i < 30 && player->getState() != PlayerState::WALL_SLIDE; ++i)
            world->step();
        ASSERT_EQ(PlayerState::WALL_SLIDE, player->getState());
        EXPECT_EQ(c.wallOnTheLeft ? 1 : -1, player->getWallSide());

        recordVelocities(*player);
        player->getController()->press();
        // A single step after the press must turn the runner and give it an x velocity pointing
        // away from the wall.
        world->step();
        EXPECT_EQ(c.directionAfter, player->getDirection());
        EXPECT_EQ(c.wallOnTheLeft, velocities().back().x > 0.0F) << "moves away from the wall";
        EXPECT_TRUE(player->getController()->jumping);
    }
}

TEST_F(PlayerTest, TwoQuickTapsTurnTheRunnerAround)
{
    struct Case
    {
        int hold;
        int gap;
        bool turns;
    };
    // (A press the controller gave up still counts as a tap on its device release; its own tests
    // cover that, so every row here releases before the give-up.)
    for (const Case& c : {Case{3, 3, true}, Case{10, 8, true}, Case{3, 40, false}})
    {
        SCOPED_TRACE(testing::Message() << "hold " << c.hold << " gap " << c.gap);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.spawnX = -480.0F;
        level.objects = floorTiles(-1200.0F, 31);
        ASSERT_TRUE(build(level));
        auto player = spawnPlayer();
        ASSERT_TRUE(stepUntilGrounded(*player));
        auto controller = player->getController();
        for (int tap = 0; tap < 2; ++tap)
        {
            controller->press();
            world->steps(c.hold);
            controller->release();
            // Only one step follows the second release before the check.
            world->steps(tap == 0 ? c.gap : 1);
        }
        // The runner starts facing right, so a turn shows as DIRECTION_LEFT and a flipped sprite.
        EXPECT_EQ(c.turns ? Grimvale::DIRECTION_LEFT : Grimvale::DIRECTION_RIGHT, player->getDirection());
        EXPECT_EQ(c.turns, player->isFlippedX());
    }
}

// The level has no objects, so nothing stops the fall. The loop runs until the runner dies, for at
// most 300 steps.
TEST_F(PlayerTest, FallingAt50UnitsPerSecondKills)
{
    LevelText level;
    ASSERT_TRUE(build(level));
    auto player = spawnPlayer();
    float speedBefore = 0.0F;
    int step = 0;
    for (; step < 300 && player->isAlive(); ++step)
    {
        // The velocity at the start of each step. After the loop it is the speed going into the
        // step in which the runner died.
        speedBefore = player->getBody()->velocity.y;
        world->step();
    }
    ASSERT_FALSE(player->isAlive());
    // Falling speeds are negative, so this reads as at least as fast as the limit. The next check
    // bounds how far past the limit that speed may be.
    EXPECT_LE(speedBefore, Player::DEADLY_FALL_SPEED);
    EXPECT_GT(speedBefore, Player::DEADLY_FALL_SPEED - 0.41F) << "died in the first step at that speed";
    EXPECT_EQ(1, player->getDeathCount());
    ASSERT_EQ(1U, world->deaths.size());
    EXPECT_EQ(player.get(), world->deaths.front());
}

TEST_F(PlayerTest, AHazardEndsTheContactPass)
{
    struct Case
    {
        int groundDefinition;
        float groundY;
        bool alive;
        bool itemPicked;
    };
    // The ground is nearer to the runner than the item, so its contact comes first.
    for (const Case& c : {Case{30, 24.0F, false, false}, Case{1, 0.0F, true, true}})
    {
        SCOPED_TRACE(testing::Message() << "ground " << c.groundDefinition);
        world = testing_support::TestWorld::create();
        LevelText level;
        level.objects = object(c.groundDefinition, 0.0F, c.groundY) + ", " + object(48, 60.0F, 150.0F);
        ASSERT_TRUE(build(level));
        // Relies on getEntities keeping the listed order, which puts the item last.
        auto item = std::static_pointer_cast<Grimvale::Object>(world->level->getEntities().back());
        auto player = spawnPlayer();
        world->steps(2);
        EXPECT_EQ(c.alive, player->isAlive());
        // A picked-up item is both hidden and has its body turned off.
        EXPECT_EQ(!c.itemPicked, item->isVisible());
        EXPECT_EQ(!c.itemPicked, item->getBody()->active);
    }
}

TEST_F(PlayerTest, APetrifiedRunnerStandsStillWhateverTheButtonDoes)
{
    LevelText level;
    level.objects = floorTiles(-1200.0F, 31);
    ASSERT_TRUE(build(level));
    auto player = spawnPlayer();
    ASSERT_TRUE(stepUntilGrounded(*player));
    player->setPetrified();
    // Two steps to settle into ROCK before the reference position is taken. The y tolerance of 0.5
    // allows for slight settling; x must hold within 0.01.
    world->steps(2);
    const tessel::Vector2 standing = player->getPosition();
    player->getController()->press();
    world->steps(20);
    EXPECT_EQ(PlayerState::ROCK, player->getState());
    EXPECT_NEAR(standing.x, player->getPosition().x, 0.01F);
    EXPECT_NEAR(standing.y, player->getPosition().y, 0.5F);
}

TEST_F(PlayerTest, DeathLeavesCorpseAndGhostAndResetBringsTheRunnerBackOnAPress)
{
    LevelText level;
    level.spawnX = 40.0F;
    level.objects = floorTiles(-1200.0F, 31);
    ASSERT_TRUE(build(level));
    auto player = spawnPlayer();
    // Spawning the runner starts the world and hides the start label.
    EXPECT_TRUE(world->started);
    EXPECT_FALSE(world->startLabelVisible);
    world->steps(10);
    player->die();
    player->die(); // a second death in a row counts once
    EXPECT_EQ(1, player->getDeathCount());
    EXPECT_TRUE(world->level->hasChild(player->getCorpseSprite()));
    EXPECT_TRUE(world->level->hasChild(player->getGhostSprite()));
    // The corpse is drawn with the tint (128, 128, 255, 255).
    EXPECT_EQ(tessel::Color(128, 128, 255, 255), player->getCorpseSprite()->getColor());

    // A press while dead must neither revive the runner nor show it or turn its body back on.
    player->getController()->press();
    world->step();
    EXPECT_FALSE(player->isAlive()) << "not ready until reset";
    player->getController()->release();
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(player->getBody()->active);

    // reset removes the corpse and ghost and returns the runner to x 40, y 100, but it stays dead
    // until the next press.
    player->reset();
    EXPECT_FALSE(world->level->hasChild(player->getCorpseSprite()));
    EXPECT_FALSE(world->level->hasChild(player->getGhostSprite()));
    EXPECT_EQ(tessel::Vector2(40.0F, 100.0F), player->getPosition());
    world->step();
    EXPECT_FALSE(player->isAlive());
    player->getController()->press();
    world->step();
    EXPECT_TRUE(player->isAlive());
    // The press that revives the runner is used up, so it does not also start a jump.
    EXPECT_FALSE(player->getController()->pressed) << "the spawning press does not jump";
}
} // namespace

namespace
{
// Player index 0 must draw its ghost and corpse from stand.png, and index 1 from stand_green.png.
TEST_F(PlayerTest, TheSecondLookUsesTheGreenPictures)
{
    LevelText level;
    ASSERT_TRUE(build(level));
    for (const auto& [index, picture] :
         {std::pair<int32_t, std::string>{0, "stand.png"}, {1, "stand_green.png"}})
    {
        auto player = world->addPlayer(index);
        ASSERT_TRUE(player);
        for (const auto& sprite : {player->getGhostSprite(), player->getCorpseSprite()})
        {
            ASSERT_TRUE(sprite->getTexture()) << "built pictures are on the resource path";
            const std::string& file = sprite->getTexture()->getFilename();
            // Compares the file name's tail with the picture name. The min keeps substr's start at
            // 0 when the file name is shorter, so the check fails instead of throwing.
            EXPECT_EQ(picture, file.substr(file.size() - std::min(file.size(), picture.size())));
        }
    }
}
} // namespace
