/*
 * Exercises the game scene against a running engine. Levels load from test data, keyboard and
 * gamepad input arrive as events pushed through the engine's dispatcher, and the scene advances
 * either through update with a frame time or through fixedStep directly. When a test needs a save
 * folder or a clock that is not fixed-step, the fixture restarts the engine with new switches and
 * adds the game's resources again. FixedStepClock and CameraFollower are checked on their own as
 * well, since the scene's timing and camera follow their rules.
 */
#include "scenes/GameScene.h"
#include "app/Application.h"
#include "controllers/GameController.h"
#include "controllers/KeyboardController.h"
#include "entities/CheckPoint.h"
#include "entities/Entity.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "menus/LevelMenu.h"
#include "scenes/CameraFollower.h"
#include "scenes/FixedStepClock.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Label.h"
#include "tessel/input/Gamepad.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/scene/Sprite.h"
#include "tessel/window/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Grimvale;
using tessel::KeyboardKey;
using tessel::Vector2;

namespace
{
// What the system says of a path through a regular file, as if it were a folder.
#ifdef _WIN32
const char* const NOT_A_FOLDER = "Path not found";
#else
const char* const NOT_A_FOLDER = "Not a directory";
#endif
// One fixed physics step, a sixtieth of a second; the expected times below are whole multiples of
// it.
constexpr float STEP = 1.0F / 60.0F;

std::string scenesData(const std::string& name)
{
    return testing_support::testDataFolder() + "/scenes/" + name;
}

void deliver(const std::shared_ptr<tessel::Event>& event)
{
    // The event is handed over and the queue is flushed right away, so the scene has acted on it
    // by the time the helper returns and the next line can check the result.
    tessel::theEngine().getEventDispatcher()->dispatchEvent(event, nullptr);
    tessel::theEngine().getEventDispatcher()->dispatchEvents();
}

void key(tessel::EventType type, KeyboardKey code)
{
    // The type tells press, repeat and release apart, and the scene treats them differently: a
    // repeat can join a runner, and a release ends a press.
    auto event = std::make_shared<tessel::KeyboardEvent>();
    event->type = type;
    event->key = code;
    deliver(event);
}

void pad(const std::shared_ptr<tessel::input::Gamepad>& gamepad, tessel::GamepadButton button)
{
    // Always a press, never a release, of the given button on the given pad.
    auto event = std::make_shared<tessel::GamepadEvent>();
    event->type = tessel::GAMEPAD_BUTTON;
    event->gamepad = gamepad;
    event->button = button;
    event->pressed = true;
    deliver(event);
}

class GameSceneTest : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        // The engine is set up first, because the game's resources are added to it.
        EngineFixture::SetUp();
        testing_support::addGameResources();
    }

    std::shared_ptr<GameScene> start(const std::string& file, int32_t mode = Game::MENU_MODE, int32_t id = 1)
    {
        // Wraps the file, mode and level id in a Game and makes the new scene current, so that
        // events sent through the engine reach it.
        auto scene = GameScene::create(std::make_shared<Game>(id, file, mode));
        tessel::theEngine().getSceneManager()->setScene(scene);
        return scene;
    }

    // One runner on the space bar, a second on a gamepad.
    void joinTwo(GameScene& scene)
    {
        key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
        pad(gamepad, tessel::GamepadButton::BUTTON_A);
        ASSERT_EQ(scene.getPlayers().size(), 2U);
    }

    // A fresh engine run with these switches (the fixture's runs are --fixed-step).
    void restartEngine(const std::vector<std::string>& args)
    {
        // The switches are set before init so the new run sees them, and the resources are added
        // again, as SetUp does.
        tessel::setArgs(args);
        tessel::theEngine().end();
        ASSERT_TRUE(tessel::theEngine().init(settings));
        testing_support::addGameResources();
    }

    // The window reports the change; the dispatcher hands it out as it does once a frame.
    static void setFocused(bool focused)
    {
        tessel::theEngine().getWindow()->setFocused(focused);
        tessel::theEngine().getEventDispatcher()->dispatchEvents();
    }

    // This is pad 0, the one joinTwo and the pause presses use; a runner from a second pad needs
    // another Gamepad.
    std::shared_ptr<tessel::input::Gamepad> gamepad = std::make_shared<tessel::input::Gamepad>(0);
};

// What a paused scene must keep still, read before and after.
struct Clock
{
    float elapsed;
    uint64_t physicsSteps;
    float accumulator;

    // Takes all three readings at once, so that a later snapshot can be compared with it field by
    // field.
    explicit Clock(const GameScene& scene)
        : elapsed(scene.getElapsedTime()), physicsSteps(scene.getPhysicsStepCount()),
          accumulator(scene.getStepAccumulator())
    {
    }
};

bool pauseScreenShown(const GameScene& scene)
{
    // Both pause nodes must exist, be visible, carry the "Paused" text and hang directly off the
    // UI layer; a node that is hidden or added elsewhere fails the check.
    const auto& label = scene.getPauseLabel();
    const auto& shade = scene.getPauseShade();
    return label && shade && label->isVisible() && shade->isVisible() && label->getText() == "Paused" &&
           label->getParent() == scene.getUILayer() && shade->getParent() == scene.getUILayer();
}
} // namespace

TEST(FixedStepClockTest, WholeStepsRunAndTheRestWaits)
{
    FixedStepClock clock;
    // 0.04 holds two steps of 1/60 (0.0333), leaving 0.04 - 0.0333 = 1/150 ≈ 0.0067 in the
    // accumulator.
    EXPECT_EQ(clock.advance(0.04F), 2U);
    EXPECT_NEAR(clock.getAccumulator(), 1.0F / 150.0F, 1e-6F);
    // 0.0067 + 0.005 = 0.0117 is still short of a step, so nothing runs and all of it carries
    // over.
    EXPECT_EQ(clock.advance(0.005F), 0U);
    EXPECT_NEAR(clock.getAccumulator(), 1.0F / 150.0F + 0.005F, 1e-6F);
    // 0.0117 + 0.006 = 0.0177 passes 1/60, so exactly one step runs.
    EXPECT_EQ(clock.advance(0.006F), 1U);
}

TEST(CameraFollowerTest, NarrowLevelKeepsTheCameraCentred)
{
    // The view at zoom 0.4 is 2560 x 1920 units; this level is narrower on x and taller on y.
    CameraFollower follower(Vector2(1280.0F, 960.0F));
    // The level is 2000 wide against a 2560-wide view, so x stays at its middle, 1000, for any
    // target. On y the centre is kept at least 960 inside each edge: -400 + 960 = 560 and 3000 -
    // 960 = 2040.
    const Vector2 lowerLeft(0.0F, -400.0F);
    const Vector2 upperRight(2000.0F, 3000.0F);
    for (const float targetX : {-5000.0F, 1000.0F, 9000.0F})
        EXPECT_EQ(follower.clampTarget(Vector2(targetX, 100.0F), lowerLeft, upperRight),
                  Vector2(1000.0F, 560.0F));
    EXPECT_EQ(follower.clampTarget(Vector2(0.0F, 9000.0F), lowerLeft, upperRight).y, 2040.0F);
}

TEST(CameraFollowerTest, FarTargetPullsToTwoHundredThenApproaches)
{
    CameraFollower follower(Vector2(1280.0F, 960.0F));
    const Vector2 lowerLeft(-100000.0F, -100000.0F);
    const Vector2 upperRight(100000.0F, 100000.0F);
    // The first follow snaps to within 200 of a far target (1000 - 200 = 800); later frames
    // approach at 400 units a second, which is 400 / 60 per frame.
    follower.follow(Vector2(1000.0F, 0.0F), lowerLeft, upperRight, STEP);
    EXPECT_NEAR(follower.getPosition().x, 800.0F, 1e-3F);
    follower.follow(Vector2(1000.0F, 0.0F), lowerLeft, upperRight, STEP);
    EXPECT_NEAR(follower.getPosition().x, 800.0F + 200.0F * 2.0F * STEP, 1e-3F);
    // A frame long enough to overshoot lands exactly on the target.
    follower.follow(Vector2(1000.0F, 0.0F), lowerLeft, upperRight, 1.0F);
    EXPECT_EQ(follower.getPosition(), Vector2(1000.0F, 0.0F));
}

TEST(CameraFollowerTest, DiagonalPullStillClosesIn)
{
    // A pull along a diagonal rounds to a hair over 200; the camera must still close the gap
    // rather than be pulled to the same place again every frame.
    CameraFollower follower(Vector2(1280.0F, 960.0F));
    // Clamped by half the view, the target (160, 40) becomes (-480 + 1280, -160 + 960) = (800,
    // 800). The 180 frames, three seconds in all, must bring the camera within a unit of that
    // point, and jumpTo must land on it directly.
    const Vector2 lowerLeft(-480.0F, -160.0F);
    const Vector2 upperRight(9760.0F, 1760.0F);
    const Vector2 settled(800.0F, 800.0F);
    for (int frame = 0; frame < 180; ++frame)
        follower.follow(Vector2(160.0F, 40.0F), lowerLeft, upperRight, STEP);
    EXPECT_LT((follower.getPosition() - settled).length(), 1.0F);
    EXPECT_EQ(follower.jumpTo(Vector2(160.0F, 40.0F), lowerLeft, upperRight), settled);
}

TEST_F(GameSceneTest, FrameTimeRunsFixedStepsAndCarriesTheRest)
{
    // 0.04 seconds runs two steps of 1/60 and carries 1/150; the elapsed time counts only the
    // steps that ran.
    const auto scene = start(scenesData("flow.lvl"));
    scene->update(0.04F);
    EXPECT_NEAR(scene->getElapsedTime(), 2.0F * STEP, 1e-6F);
    EXPECT_NEAR(scene->getStepAccumulator(), 1.0F / 150.0F, 1e-6F);
    EXPECT_EQ(scene->getPhysicsStepCount(), 0U); // nobody spawned yet
}

TEST_F(GameSceneTest, GoalWalksThroughTheCheckPointsToTheFinish)
{
    const auto scene = start(scenesData("goal.lvl"));
    // Before any checkpoint is reached, the goal is the first checkpoint and runners spawn at the
    // level start. Each checkpoint reached becomes the spawn point and moves the goal on to the
    // next one.
    const auto& checkPoints = scene->getLevel()->getCheckPoints();
    ASSERT_EQ(checkPoints.size(), 2U);
    EXPECT_EQ(scene->getGoalPosition(), Vector2(1000.0F, 60.0F));
    EXPECT_EQ(scene->getSpawnPoint(), Vector2(0.0F, 62.0F));

    scene->setCheckPoint(checkPoints[0]);
    EXPECT_EQ(scene->getGoalPosition(), Vector2(2000.0F, 60.0F));
    EXPECT_EQ(scene->getSpawnPoint(), Vector2(1000.0F, 60.0F));
    EXPECT_EQ(scene->getSpawnDirection(), 0);

    scene->setCheckPoint(checkPoints[1]);
    EXPECT_EQ(scene->getGoalPosition(), Vector2(3000.0F, 60.0F));
}

TEST_F(GameSceneTest, GoalWithoutCheckPointsIsTheFirstFinish)
{
    testing_support::TempDirectory folder;
    const std::string file =
        folder.writeFile("finish.lvl", R"({"spawnPoints": [{"positionX": 0, "positionY": 0}],
                          "finishPoints": [{"positionX": 700, "positionY": 5}, {"positionX": 900, "positionY": 5}],
                          "wayPoints": [], "objects": []})");
    EXPECT_EQ(start(file)->getGoalPosition(), Vector2(700.0F, 5.0F));
}

TEST_F(GameSceneTest, JoinersAlternateLooksAndEachKeepsItsButton)
{
    const auto scene = start(scenesData("flow.lvl"));
    // With nobody running, the first press joins a runner on that key, starts the level and hides
    // the start prompt.
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    ASSERT_EQ(scene->getPlayers().size(), 1U);
    EXPECT_TRUE(scene->getPlayers()[0]->isAlive());
    EXPECT_TRUE(scene->isStarted());
    EXPECT_FALSE(scene->getStartLabel()->isVisible());

    // While someone runs, a plain press is a jump attempt elsewhere; only a held (repeated) key joins.
    key(tessel::KEY_PRESSED, KeyboardKey::A);
    EXPECT_EQ(scene->getPlayers().size(), 1U);
    key(tessel::KEY_REPEATED, KeyboardKey::A);
    ASSERT_EQ(scene->getPlayers().size(), 2U);
    // A second repeat of A finds the key already taken and adds no one.
    key(tessel::KEY_REPEATED, KeyboardKey::A);
    EXPECT_EQ(scene->getPlayers().size(), 2U);

    // Runner indices alternate 0, 1, 0; the third runner's index of 0 below confirms the wrap.
    EXPECT_EQ(scene->getPlayers()[0]->getPlayerIndex(), 0);
    EXPECT_EQ(scene->getPlayers()[1]->getPlayerIndex(), 1);
    const auto second =
        std::dynamic_pointer_cast<KeyboardController>(scene->getPlayers()[1]->getController());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getKey(), KeyboardKey::A);

    // Only one gamepad runner, and only on a face button; START pauses instead, and resumes.
    pad(gamepad, tessel::GamepadButton::START);
    EXPECT_EQ(scene->getPlayers().size(), 2U);
    EXPECT_TRUE(scene->isPaused());
    pad(gamepad, tessel::GamepadButton::START);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(scene->getPlayers().size(), 2U);
    // X from the first pad joins no one. A from a second pad does, as the third runner, whose
    // index wraps back to 0.
    pad(gamepad, tessel::GamepadButton::BUTTON_X);
    pad(std::make_shared<tessel::input::Gamepad>(1), tessel::GamepadButton::BUTTON_A);
    ASSERT_EQ(scene->getPlayers().size(), 3U);
    EXPECT_EQ(scene->getPlayers()[2]->getPlayerIndex(), 0);
}

TEST_F(GameSceneTest, ModesDecideWhichDeathsStopTheLevel)
{
    const struct
    {
        int32_t mode;
        bool runningAfterFirst;
        bool runningAfterBoth;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
    // Mode 1 stops at the first death, mode 2 once every runner is dead, and mode 3 runs on
    // through both. The start prompt shows again when the first death stops the level.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        const auto scene = start(scenesData("flow.lvl"), c.mode);
        joinTwo(*scene);
        scene->getPlayers()[1]->die();
        EXPECT_EQ(scene->isRunning(), c.runningAfterFirst);
        EXPECT_EQ(scene->getStartLabel()->isVisible(), !c.runningAfterFirst);
        scene->getPlayers()[0]->die();
        EXPECT_EQ(scene->isRunning(), c.runningAfterBoth);
        EXPECT_EQ(scene->isStarted(), c.runningAfterBoth);
    }
}

TEST_F(GameSceneTest, RunnersFallingInOneStepShareOneDeathSting)
{
    const struct
    {
        const char* what;
        bool stepBetween;
        int32_t stings;
    } cases[] = {{"in one step", false, 1}, {"a step apart", true, 2}};
    // Deaths in the same fixed step share one sting, while a step between them gives each its own;
    // the death count is 2 either way.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto scene = start(scenesData("flow.lvl"), 3);
        joinTwo(*scene);
        scene->getPlayers()[1]->die();
        if (c.stepBetween)
            scene->fixedStep();
        scene->getPlayers()[0]->die();
        EXPECT_EQ(scene->getDeathStingCount(), c.stings);
        EXPECT_EQ(scene->getDeathCount(), 2);
    }
}

TEST_F(GameSceneTest, DeadPlayerWaitsForTheNextCheckPointInModeTwo)
{
    const auto scene = start(scenesData("flow.lvl"));
    joinTwo(*scene);
    const auto fallen = scene->getPlayers()[1];
    fallen->die();
    // A runner who died is not ready, so its pad's A press and the following step leave it dead.
    // Reaching the next checkpoint readies it there, at (2400, 60), without disturbing the runner
    // still alive.
    EXPECT_FALSE(fallen->isReady());
    pad(gamepad, tessel::GamepadButton::BUTTON_A);
    scene->fixedStep();
    EXPECT_FALSE(fallen->isAlive());

    scene->setCheckPoint(scene->getLevel()->getCheckPoints()[0]);
    EXPECT_TRUE(fallen->isReady());
    EXPECT_EQ(fallen->getPosition(), Vector2(2400.0F, 60.0F));
    EXPECT_TRUE(scene->getPlayers()[0]->isAlive());
}

TEST_F(GameSceneTest, RestartResetsEntitiesAndPlayers)
{
    const auto scene = start(scenesData("flow.lvl"));
    joinTwo(*scene);
    // Thirty steps carry both runners past x 100, and the last entity is moved off its start, so
    // the restart has something to undo.
    for (int i = 0; i < 30; ++i)
        scene->fixedStep();
    const auto entity = scene->getLevel()->getEntities().back();
    const Vector2 entityStart = entity->getPosition();
    entity->setPosition(entityStart + Vector2(500.0F, 500.0F));
    for (const auto& player : scene->getPlayers())
    {
        EXPECT_GT(player->getPosition().x, 100.0F);
        player->die();
    }
    ASSERT_FALSE(scene->isRunning());

    // With the level stopped, the press restarts the level instead of joining: entities return to
    // their starting places and every runner stands ready at the spawn point (0, 62).
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(entity->getPosition(), entityStart);
    for (const auto& player : scene->getPlayers())
    {
        EXPECT_TRUE(player->isReady());
        EXPECT_EQ(player->getPosition(), Vector2(0.0F, 62.0F));
    }
    // The same key that restarted brings its runner back in the next step; nobody new joined.
    scene->fixedStep();
    EXPECT_EQ(scene->getPlayers().size(), 2U);
    EXPECT_TRUE(scene->getPlayers()[0]->isAlive());
    // Only the keyboard runner's key was pressed, so only that runner is alive after the step; the
    // gamepad runner stays out until its own press.
    EXPECT_FALSE(scene->getPlayers()[1]->isAlive());
}

TEST_F(GameSceneTest, RunnerFarBehindTheLeaderDies)
{
    const auto scene = start(scenesData("flow.lvl"));
    joinTwo(*scene);
    // At 3000 behind, the runner survives the step. Moving the leader to 1200 widens the gap to
    // about 4200, and the next step kills the straggler, so the limit lies between those two
    // distances.
    scene->getPlayers()[1]->setPosition(Vector2(-3000.0F, 62.0F));
    scene->fixedStep();
    EXPECT_TRUE(scene->getPlayers()[1]->isAlive()); // 3000 behind: still in the race
    scene->getPlayers()[0]->setPosition(Vector2(1200.0F, 62.0F));
    scene->fixedStep();
    EXPECT_EQ(scene->getLeader(), scene->getPlayers()[0]);
    EXPECT_FALSE(scene->getPlayers()[1]->isAlive());
}

TEST_F(GameSceneTest, FinishShowsTimeAndDeathsAndSavesTheProgress)
{
    testing_support::TempDirectory saveFolder;
    // A fresh save folder keeps earlier progress out of the result, and the engine is restarted so
    // that it reads the --save-dir switch.
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", saveFolder.path()});
    tessel::theEngine().end();
    ASSERT_TRUE(tessel::theEngine().init(settings));
    testing_support::addGameResources();
    Application application;

    const auto scene = start(scenesData("flow.lvl"), Game::MENU_MODE, 3);
    joinTwo(*scene);
    scene->getPlayers()[0]->die();
    // 0.501 seconds runs 30 steps (30 / 60 = 0.5) and carries 0.001, so the time shows as 0.50.
    scene->update(0.501F);
    scene->finish();
    // A second finish adds no labels: each line appears only once in the list below.
    scene->finish();

    std::vector<std::string> texts;
    for (const auto& node : scene->getUILayer()->getChildren())
        if (const auto label = std::dynamic_pointer_cast<tessel::gui::Label>(node))
            texts.push_back(label->getText());
    EXPECT_EQ(texts, (std::vector<std::string>{"Press any key to play", "Time: 0.50 seconds",
                                               "Death count: 1", "New best!", "Press to continue"}));

    // Finishing level 3 raises the maximum level to 3, both in the application and in save.dat on
    // disk.
    EXPECT_EQ(application.getMaxLevel(), 3U);
    std::ifstream file(saveFolder.path() + "/save.dat", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, (std::vector<char>{1, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(GameSceneTest, FinishSaysWhenTheProgressAndTheRecordCouldNotBeSaved)
{
    // A save folder below a regular file can be written by nobody, root included.
    testing_support::TempDirectory saveFolder;
    // writeFile returns the new file's path, so the save folder lies inside a regular file and
    // every write under it fails with the NOT_A_FOLDER message.
    const std::string blocked = saveFolder.writeFile("file", "") + "/folder";
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", blocked});
    tessel::theEngine().end();
    ASSERT_TRUE(tessel::theEngine().init(settings));
    testing_support::addGameResources();
    Application application;

    const auto scene = start(scenesData("flow.lvl"), Game::MENU_MODE, 3);
    scene->update(0.501F);
    // The failed writes report on stderr; capturing the stream keeps that out of the test output.
    testing::internal::CaptureStderr();
    scene->finish();
    testing::internal::GetCapturedStderr();

    std::vector<std::pair<std::string, float>> lines;
    for (const auto& node : scene->getUILayer()->getChildren())
        if (const auto label = std::dynamic_pointer_cast<tessel::gui::Label>(node))
            lines.emplace_back(label->getText(), label->getPosition().y);
    // The two failure notices sit above the finish lines, at y 60 and 90, and each ends with the
    // system's error text; the finish lines keep their usual places.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, float>>{
                         {"Press any key to play", 0.0F},
                         {"Time: 0.50 seconds", 0.0F},
                         {"Death count: 0", -50.0F},
                         {"New best!", -100.0F},
                         {std::string("Progress not saved: ") + NOT_A_FOLDER, 60.0F},
                         {std::string("Records not saved: ") + NOT_A_FOLDER, 90.0F},
                         {"Press to continue", -150.0F}}));
    // The progress and the record still count for this run.
    EXPECT_EQ(application.getMaxLevel(), 3U);
    EXPECT_TRUE(application.getBest(3));
}

TEST_F(GameSceneTest, FinishSaysWhenADamagedRecordsFileLeavesTheRecordsToThisRun)
{
    // A damaged records file whose damaged path is taken by a folder stays where it is.
    testing_support::TempDirectory saveFolder;
    // The unreadable records file would be moved aside to records.json.damaged, but a folder
    // already holds that name, so the file stays and the records live only in memory.
    saveFolder.writeFile("records.json", "not records");
    saveFolder.writeFile("records.json.damaged/keep", "");
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", saveFolder.path()});
    tessel::theEngine().end();
    ASSERT_TRUE(tessel::theEngine().init(settings));
    testing_support::addGameResources();
    // The damaged records file is reported on stderr while the application loads the records.
    testing::internal::CaptureStderr();
    Application application;
    application.loadRecords();

    const auto scene = start(scenesData("flow.lvl"), Game::MENU_MODE, 3);
    scene->update(0.501F);
    scene->finish();
    testing::internal::GetCapturedStderr();

    std::vector<std::pair<std::string, float>> lines;
    for (const auto& node : scene->getUILayer()->getChildren())
        if (const auto label = std::dynamic_pointer_cast<tessel::gui::Label>(node))
            lines.emplace_back(label->getText(), label->getPosition().y);
    // Only the records notice appears, at the first notice place, y 60; the progress save succeeds
    // here, so there is no progress notice.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, float>>{
                         {"Press any key to play", 0.0F},
                         {"Time: 0.50 seconds", 0.0F},
                         {"Death count: 0", -50.0F},
                         {"New best!", -100.0F},
                         {"Records kept for this run only: a damaged file is in the way", 60.0F},
                         {"Press to continue", -150.0F}}));
    EXPECT_TRUE(application.getBest(3));
}

TEST_F(GameSceneTest, AfterTheFinishAPressLeadsOnOrBackToTheLevelMenu)
{
    // The game's own level list of seven levels.
    const struct
    {
        int32_t id;
        bool gamepadB;
        const char* nextFile; // nullptr: the level menu
    } cases[] = {{1, false, "002.lvl"}, {3, false, "004.lvl"}, {4, false, nullptr},
                 {7, false, nullptr},   {0, false, nullptr},   {1, true, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const auto scene = start(scenesData("flow.lvl"), Game::MENU_MODE, c.id);
        scene->finish();
        // Presses lead on only after the finish screen's pause.
        for (uint32_t i = 0; i < GameScene::CONTINUE_DELAY_STEPS; ++i)
            scene->fixedStep();
        if (c.gamepadB)
            pad(gamepad, tessel::GamepadButton::BUTTON_B);
        else
            key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
        EXPECT_TRUE(scene->getPlayers().empty()); // the press led on instead of joining
        // The frame lets the scene act on the press and change the current scene before it is
        // read.
        scene->update(0.0F);

        const auto current = tessel::theEngine().getSceneManager()->getScene();
        if (!c.nextFile)
        {
            EXPECT_TRUE(std::dynamic_pointer_cast<LevelMenu>(current));
            continue;
        }
        const auto next = std::dynamic_pointer_cast<GameScene>(current);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->getGame()->fileName, c.nextFile);
        EXPECT_EQ(next->getGame()->id, c.id + 1);
        EXPECT_EQ(next->getGame()->mode, Game::MENU_MODE);
    }
}

namespace
{
// The texts of the UI layer's labels below the two finish lines (y -50), shown or not.
std::vector<std::pair<std::string, bool>> recordLines(const GameScene& scene)
{
    std::vector<std::pair<std::string, bool>> lines;
    for (const auto& node : scene.getUILayer()->getChildren())
        if (const auto label = std::dynamic_pointer_cast<tessel::gui::Label>(node))
            if (label->getPosition().y < -50.0F)
                lines.emplace_back(label->getText(), label->isVisible());
    return lines;
}
} // namespace

TEST_F(GameSceneTest, FinishShowsTheRecordAndLeadsOnOnlyAfterAPause)
{
    testing_support::TempDirectory saveFolder;
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", saveFolder.path()});
    tessel::theEngine().end();
    ASSERT_TRUE(tessel::theEngine().init(settings));
    testing_support::addGameResources();
    Application application;
    auto& scenes = *tessel::theEngine().getSceneManager();
    using Lines = std::vector<std::pair<std::string, bool>>;

    // The first finish is a new best; "Press to continue" waits for a second.
    auto scene = start(scenesData("flow.lvl"), Game::MENU_MODE, 2);
    scene->update(0.501F);
    scene->finish();
    // A first finish on level 2 is a best, stored as 0.5 seconds. The continue line is placed at y
    // -150 but stays hidden until the pause ends.
    EXPECT_EQ(recordLines(*scene), (Lines{{"New best!", true}, {"Press to continue", false}}));
    ASSERT_TRUE(application.getBest(2));
    EXPECT_NEAR(application.getBest(2)->time, 0.5, 1e-4);
    EXPECT_EQ(scene->getContinueLabel()->getPosition(), Vector2(0.0F, -150.0F));

    // A held or hammered button during the pause neither leads on nor joins a runner.
    for (uint32_t i = 1; i < GameScene::CONTINUE_DELAY_STEPS; ++i)
    {
        // Only the first SPACE is KEY_PRESSED and the rest are repeats. After CONTINUE_DELAY_STEPS
        // - 1 steps the line is still hidden; the next step shows it.
        key(i == 1 ? tessel::KEY_PRESSED : tessel::KEY_REPEATED, KeyboardKey::SPACE);
        pad(gamepad, tessel::GamepadButton::BUTTON_A);
        scene->fixedStep();
        scene->update(0.0F);
    }
    EXPECT_EQ(scenes.getScene(), scene);
    EXPECT_TRUE(scene->getPlayers().empty());
    EXPECT_FALSE(scene->getContinueLabel()->isVisible());
    scene->fixedStep();
    EXPECT_TRUE(scene->getContinueLabel()->isVisible());
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    scene->update(0.0F);
    const auto next = std::dynamic_pointer_cast<GameScene>(scenes.getScene());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getGame()->id, 3);

    // A slower run shows the best it did not beat, which stays.
    scene = start(scenesData("flow.lvl"), Game::MENU_MODE, 2);
    // 1.001 seconds runs 60 steps, 1.0 seconds, which is slower than the stored 0.5, so the record
    // line shows that stored time.
    scene->update(1.001F);
    scene->finish();
    EXPECT_EQ(recordLines(*scene), (Lines{{"Best: 0.50 seconds", true}, {"Press to continue", false}}));
    EXPECT_NEAR(application.getBest(2)->time, 0.5, 1e-4);

    // Escape leaves at once, pause or not.
    key(tessel::KEY_PRESSED, KeyboardKey::ESCAPE);
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelMenu>(scenes.getScene()));

    // The test level keeps no records: only the way on is added.
    scene = start(scenesData("flow.lvl"), Game::MENU_MODE, 0);
    scene->finish();
    EXPECT_EQ(recordLines(*scene), (Lines{{"Press to continue", false}}));
    EXPECT_FALSE(application.getBest(0));
}

TEST_F(GameSceneTest, MissingLevelFileLeavesAnEmptySceneThatStillAnswers)
{
    testing::internal::CaptureStderr();
    // The load failure is reported on stderr. The scene still exists, and a join press plus a
    // frame leave it without runners instead of failing.
    const auto scene = start(scenesData("no-such.lvl"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to load level"), std::string::npos);
    ASSERT_TRUE(scene);
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    scene->update(0.1F);
    EXPECT_TRUE(scene->getPlayers().empty());
}

TEST_F(GameSceneTest, FocusLossStopsTheClockAndThePhysicsUntilFocusReturns)
{
    // Losing focus pauses only runs that are neither fixed-step nor replayed, as the next test
    // shows, so this run drops --fixed-step.
    restartEngine({"tests", "--renderer", "empty"});
    ASSERT_TRUE(tessel::theEngine().getWindow());
    const auto scene = start(scenesData("flow.lvl"));
    // Pressing and releasing joins one runner; the three frames of one step each then give three
    // physics steps.
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    key(tessel::KEY_RELEASED, KeyboardKey::SPACE);
    for (int frame = 0; frame < 3; ++frame)
        scene->update(STEP);
    const Clock before(*scene);
    EXPECT_EQ(before.physicsSteps, 3U);

    setFocused(false);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_TRUE(pauseScreenShown(*scene));
    for (int frame = 0; frame < 10; ++frame)
        scene->update(0.05F); // three steps' worth each, were it running
    const Clock paused(*scene);
    EXPECT_EQ(paused.elapsed, before.elapsed);
    EXPECT_EQ(paused.physicsSteps, before.physicsSteps);
    EXPECT_EQ(paused.accumulator, before.accumulator);

    setFocused(true);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_FALSE(scene->getPauseLabel()->isVisible());
    EXPECT_FALSE(scene->getPauseShade()->isVisible());
    // One frame, one step: nothing was saved up while paused.
    scene->update(STEP);
    EXPECT_NEAR(scene->getElapsedTime(), before.elapsed + STEP, 1e-6F);
    EXPECT_EQ(scene->getPhysicsStepCount(), before.physicsSteps + 1);
}

TEST_F(GameSceneTest, RecordedRunsIgnoreFocusChanges)
{
    testing_support::TempDirectory folder;
    // In both a replay run and a fixed-step run, stepping continues with focus lost, and no pause
    // label is even created.
    const std::string replay = folder.writeFile("idle.replay", "900 quit\n");
    const struct
    {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {{"fixed step", {"tests", "--renderer", "empty", "--fixed-step"}},
                 {"replay", {"tests", "--renderer", "empty", "--replay", replay}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        restartEngine(c.args);
        ASSERT_TRUE(tessel::theEngine().getWindow());
        const auto scene = start(scenesData("flow.lvl"));
        key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
        setFocused(false);
        EXPECT_FALSE(scene->isPaused());
        EXPECT_FALSE(scene->getPauseLabel());
        for (int frame = 0; frame < 3; ++frame)
            scene->update(STEP);
        EXPECT_EQ(scene->getPhysicsStepCount(), 3U);
        EXPECT_NEAR(scene->getElapsedTime(), 3.0F * STEP, 1e-6F);
    }
}

TEST_F(GameSceneTest, StartPausesAndResumesAndOtherPressesWait)
{
    const auto scene = start(scenesData("flow.lvl"));
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    key(tessel::KEY_RELEASED, KeyboardKey::SPACE);
    scene->update(STEP);
    // The only controller is the keyboard runner's. Its press count is read after the join so that
    // the presses made during the pause can be compared against it.
    const auto runner = scene->getControllers().at(0);
    const uint32_t presses = runner->pressCount;

    pad(gamepad, tessel::GamepadButton::START);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_TRUE(pauseScreenShown(*scene));
    const Clock before(*scene);
    scene->update(0.1F);
    const Clock paused(*scene);
    EXPECT_EQ(paused.elapsed, before.elapsed);
    EXPECT_EQ(paused.physicsSteps, before.physicsSteps);
    EXPECT_EQ(paused.accumulator, before.accumulator);

    // While paused nobody joins and no runner takes a press it would act on after the pause.
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    key(tessel::KEY_REPEATED, KeyboardKey::A);
    pad(gamepad, tessel::GamepadButton::BUTTON_A);
    EXPECT_EQ(scene->getPlayers().size(), 1U);
    EXPECT_EQ(runner->pressCount, presses);
    EXPECT_FALSE(runner->pressed);
    // Nor the release of such a press: it would end a press the runner never saw.
    runner->releaseTime = 0.25F;
    key(tessel::KEY_RELEASED, KeyboardKey::SPACE);
    // 0.25 is a value the test set itself; a release reaching the runner would be expected to
    // change it.
    EXPECT_EQ(runner->releaseTime, 0.25F);

    pad(gamepad, tessel::GamepadButton::START);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_FALSE(scene->getPauseLabel()->isVisible());
    EXPECT_FALSE(scene->getPauseShade()->isVisible());
    EXPECT_EQ(scene->getPlayers().size(), 1U);
    // After the pause the runner's key presses and releases as ever.
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    // Once the pause is over, the same key reaches the runner again, and one frame of a step runs
    // one physics step counted from before the pause.
    EXPECT_TRUE(runner->pressed);
    key(tessel::KEY_RELEASED, KeyboardKey::SPACE);
    EXPECT_FALSE(runner->pressed);
    scene->update(STEP);
    EXPECT_EQ(scene->getPhysicsStepCount(), before.physicsSteps + 1);

    // Escape still leaves for the level menu, paused or not.
    pad(gamepad, tessel::GamepadButton::START);
    key(tessel::KEY_PRESSED, KeyboardKey::ESCAPE);
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelMenu>(tessel::theEngine().getSceneManager()->getScene()));
}

TEST_F(GameSceneTest, PauseShadeCoversTheWholeWindowAtAnySize)
{
    const auto scene = start(scenesData("flow.lvl"));
    pad(gamepad, tessel::GamepadButton::START);
    const auto& shade = scene->getPauseShade();
    ASSERT_TRUE(shade);
    // The shade is see-through but still visible: its opacity lies strictly between 0 and 1.
    EXPECT_GT(shade->getOpacity(), 0.0F);
    EXPECT_LT(shade->getOpacity(), 1.0F);
    const tessel::Size2 sizes[] = {
        {800.0F, 600.0F}, {1920.0F, 1080.0F}, {600.0F, 1000.0F}, {3440.0F, 1440.0F}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + "x" +
                     std::to_string(static_cast<int>(size.height)));
        tessel::theEngine().getWindow()->setSize(size);
        // One frame after each resize lets the scene refit the shade before its extent is
        // measured.
        scene->update(STEP);
        // The shade's extent in window pixels, centred on the window like the layer.
        const Vector2 contentScale = scene->getUILayer()->getCamera()->getContentScale();
        EXPECT_EQ(shade->getPosition(), Vector2());
        // Size times scale times the camera's content scale gives window pixels, which must cover
        // both the window's width and its height.
        EXPECT_GE(shade->getSize().width * shade->getScale().x * contentScale.x, size.width);
        EXPECT_GE(shade->getSize().height * shade->getScale().y * contentScale.y, size.height);
        EXPECT_TRUE(pauseScreenShown(*scene));
    }
}

TEST_F(GameSceneTest, ALevelThatCannotBeLoadedInPlayReturnsToTheLevelMenuSayingSo)
{
    testing_support::TempDirectory folder;
    const struct
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", folder.path() + tessel::DIRECTORY_SEPARATOR + "missing.lvl"},
        {"a folder", folder.path()},
        {"not JSON", folder.writeFile("broken.lvl", "{\"leftBound\": ")},
        {"not an object", folder.writeFile("list.lvl", "[1, 2]")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto menu = std::dynamic_pointer_cast<LevelMenu>(
            GameScene::createOrLevelMenu(std::make_shared<Game>(3, c.file)));
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->getNotice());
        EXPECT_TRUE(menu->getNotice()->isVisible());
        EXPECT_EQ(menu->getNotice()->getText(), "Level 3 could not be loaded");
    }
    // A level that loads gives the game scene itself, with its level in place.
    const auto played = std::dynamic_pointer_cast<GameScene>(
        GameScene::createOrLevelMenu(std::make_shared<Game>(1, "001.lvl")));
    ASSERT_TRUE(played);
    EXPECT_TRUE(played->hasLevel());
    // A menu reached otherwise shows no notice.
    const auto menu = LevelMenu::create();
    ASSERT_TRUE(menu && menu->getNotice());
    EXPECT_FALSE(menu->getNotice()->isVisible());
}
