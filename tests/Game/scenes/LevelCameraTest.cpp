#include "scenes/LevelCamera.h"
#include "app/Application.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "scenes/CameraFollower.h"
#include "scenes/FloorMap.h"
#include "scenes/GameScene.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Grimvale;
using tessel::Vector2;

namespace
{
constexpr float STEP = 1.0F / 60.0F;
// The view of the level camera at the game's zoom: 2560 x 1920 units.
const Vector2 HALF_VIEW(1280.0F, 960.0F);
// A floor counts as seen when its top is at least this far above the view's lower edge.
constexpr float SEEN_MARGIN = 20.0F;
constexpr int MAX_FRAMES = 20000;

std::string replayOf(int levelNumber)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%03d.replay", levelNumber);
    const char* separator = tessel::DIRECTORY_SEPARATOR;
    return testing_support::testDataFolder() + separator + ".." + separator + "replays" + separator + name;
}

std::string levelFileOf(int levelNumber)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%03d.lvl", levelNumber);
    return name;
}

// Whether a camera at `cameraPosition` shows the floor under `runner`. A view that already rests
// on the level's bottom shows all there is to see.
bool showsFloorUnder(const FloorMap& floors, const Vector2& runner, const Vector2& cameraPosition)
{
    const float viewBottom = cameraPosition.y - HALF_VIEW.y;
    if (viewBottom <= floors.getBottom() + 0.5F)
        return true;
    return floors.floorBelow(runner.x, runner.y) >= viewBottom + SEEN_MARGIN;
}

// Frames of a level's plain replay in which the runner was over a floor the view did not show:
// with the game's camera, and with a camera that follows the runner alone (no looking down).
struct HiddenFloorCount
{
    int frames = 0;
    int withGameCamera = 0;
    int withPlainFollowing = 0;
    bool finished = false;
};

class LevelCameraReplayTest : public ::testing::TestWithParam<int>
{
protected:
    void TearDown() override
    {
        tessel::theEngine().getSceneManager()->setScene(nullptr);
        application.reset();
        tessel::theEngine().end();
    }

    HiddenFloorCount playReplay(int levelNumber)
    {
        tessel::setArgs({"grimvale", "-test", levelFileOf(levelNumber), "--renderer", "empty", "--fixed-step",
                         "--seed", "1", "--save-dir", saveFolder.path(), "--replay", replayOf(levelNumber)});
        settings.size = tessel::Size2(800.0F, 600.0F);
        settings.gameSwitches = Application::getCommandLineSwitches();
        settings.gameFlags = Application::getCommandLineFlags();
        auto& engine = tessel::theEngine();
        EXPECT_TRUE(engine.init(settings));
        testing_support::addGameResources();
        application = std::make_shared<Application>();
        engine.setApp(application);
        engine.start();

        HiddenFloorCount count;
        std::shared_ptr<GameScene> scene;
        std::unique_ptr<FloorMap> floors;
        CameraFollower plain(HALF_VIEW);
        Vector2 lowerLeft;
        Vector2 upperRight;
        for (int frame = 0; frame < MAX_FRAMES && engine.run(); ++frame)
        {
            if (!scene)
            {
                scene = std::dynamic_pointer_cast<GameScene>(engine.getSceneManager()->getScene());
                if (!scene || !scene->getLevel())
                    break;
                floors = std::make_unique<FloorMap>(*scene->getLevel());
                const LevelBounds& bounds = scene->getLevel()->getBounds();
                lowerLeft = Vector2(bounds.left, bounds.bottom);
                upperRight = Vector2(bounds.right, bounds.top);
                plain.jumpTo(scene->getCameraTarget(), lowerLeft, upperRight);
            }
            else
                plain.follow(scene->getCameraTarget(), lowerLeft, upperRight, STEP);
            const auto& leader = scene->getLeader();
            if (!leader || !leader->isAlive() || scene->isFinished())
                continue;
            ++count.frames;
            const Vector2 runner = leader->getPosition();
            if (!showsFloorUnder(*floors, runner, scene->getLevelCamera().getPosition()))
                ++count.withGameCamera;
            if (!showsFloorUnder(*floors, runner, plain.getPosition()))
                ++count.withPlainFollowing;
        }
        if (!scene)
        {
            ADD_FAILURE() << "the level was not played";
            return count;
        }
        count.finished = scene->isFinished();
        return count;
    }

    tessel::Settings settings;
    testing_support::TempDirectory saveFolder;
    std::shared_ptr<Application> application;
};
} // namespace

// Plays each shipped level's replay and watches the floor under the runner: the camera must show
// it in every frame, where following the runner alone leaves pit floors below the view.
TEST_P(LevelCameraReplayTest, FloorUnderTheRunnerStaysInView)
{
    const HiddenFloorCount count = playReplay(GetParam());
    EXPECT_TRUE(count.finished) << "the replay no longer finishes its level";
    EXPECT_GT(count.frames, 0);
    std::printf("level %03d: %d frames with the runner in play; floor under it out of view in %d with the "
                "game's camera, %d when following the runner alone\n",
                GetParam(), count.frames, count.withGameCamera, count.withPlainFollowing);
    EXPECT_EQ(count.withGameCamera, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelCameraReplayTest, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "level_" + levelFileOf(info.param).substr(0, 3); });
