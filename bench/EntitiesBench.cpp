// One fixed step of a level's simulation as the game scene runs it: every entity of the fixture
// level, two runners, their controllers and the physics world, with the built game resources.
#include "controllers/GameController.h"
#include "entities/CheckPoint.h"
#include "entities/Direction.h"
#include "entities/Entity.h"
#include "entities/GameWorld.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "level/LevelFile.h"
#include "physics/Physics.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Random.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace Grimvale;

// One 60 Hz frame, passed to every update and to the physics step.
constexpr float STEP = 1.0F / 60.0F;

// The least a level needs from the scene that runs it; dead runners come back at once.
class BenchWorld : public GameWorld, public std::enable_shared_from_this<BenchWorld>
{
public:
    // Entities reach the level and the physics through these; the spawn point and direction come
    // from the loaded level, with the origin and facing right when none is loaded.
    std::shared_ptr<Level> getLevel() const override { return level; }
    std::shared_ptr<Physics> getPhysicsWorld() const override { return physics; }
    tessel::Vector2 getCameraPosition() const override { return {}; }
    tessel::Vector2 getSpawnPoint() const override
    {
        return level ? level->getSpawnPosition() : tessel::Vector2();
    }
    int32_t getSpawnDirection() const override
    {
        return level ? level->getSpawnDirection() : DIRECTION_RIGHT;
    }
    // Checkpoints, deaths, finishing and the start label are ignored, and the level always reports
    // started and never finished, so the runners keep playing for every iteration.
    void setCheckPoint(const std::shared_ptr<CheckPoint>& /*checkPoint*/) override {}
    void onPlayerDied(Player& /*player*/) override {}
    void finish() override {}
    bool isFinished() const override { return false; }
    bool isStarted() const override { return true; }
    void setStarted(bool /*started*/) override {}
    void setStartLabelVisible(bool /*visible*/) override {}

    // Updates entities, then runners, then controllers, before the physics step. Each controller
    // is pressed on steps 0, 30, 60 and so on and released 8 steps later, so the runners keep
    // acting. A runner that is dead and not ready is reset right after the physics step.
    void step(int stepIndex)
    {
        for (const auto& entity : level->getEntities())
            entity->update(STEP);
        for (const auto& player : players)
            player->update(STEP);
        for (const auto& controller : controllers)
        {
            if (stepIndex % 30 == 0)
                controller->press();
            if (stepIndex % 30 == 8)
                controller->release();
            controller->update(STEP);
        }
        physics->step(STEP);
        for (const auto& player : players)
            if (!player->isAlive() && !player->isReady())
                player->reset();
    }

    std::shared_ptr<Physics> physics = std::make_shared<Physics>(
        tessel::Vector2(0.0F, -24.0F),
        tessel::AABB2(tessel::Vector2(-100.0F, -100.0F), tessel::Vector2(100.0F, 100.0F)));
    std::shared_ptr<Level> level;
    std::vector<std::shared_ptr<Player>> players;
    std::vector<std::shared_ptr<GameController>> controllers;
};

void BM_FixtureLevelStep(benchmark::State& state)
{
    // The empty renderer runs the engine without drawing; the fixed seed makes random choices
    // repeat from run to run.
    tessel::setArgs({"bench", "--renderer", "empty", "--fixed-step"});
    tessel::Settings settings;
    settings.size = tessel::Size2(800.0F, 600.0F);
    tessel::theEngine().init(settings);
    tessel::theEngine().getFileSystem()->addResourcePath(GRIMVALE_RESOURCES);
    tessel::seedRandom(7);

    auto world = std::make_shared<BenchWorld>();
    world->level = Level::create(GRIMVALE_TEST_DATA "/entities/fixture.lvl", world);
    // Stops early if the level failed to load or a runner cannot be created; the size check below
    // then skips the benchmark.
    for (int32_t index = 0; index < 2 && world->level; ++index)
    {
        auto controller =
            std::make_shared<GameController>(ControllerKind::KEYBOARD, std::weak_ptr<GameScene>());
        // Both runners get the same spawn point; the index tells them apart.
        auto player = Player::create(world->getSpawnPoint(), index, controller, world);
        if (!player)
            break;
        world->level->addChild(player);
        player->spawn();
        world->controllers.push_back(controller);
        world->players.push_back(player);
    }
    if (world->players.size() != 2)
    {
        state.SkipWithError("the fixture level or the sound banks are missing");
        return;
    }

    int stepIndex = 0;
    // stepIndex carries across iterations, so the press and release pattern continues through the
    // whole run.
    for (auto _ : state)
        world->step(stepIndex++);
    // Reports how many entities the level held after the run, as a counter beside the time.
    state.counters["entities"] = static_cast<double>(world->level->getEntities().size());
    // The world is dropped before the engine ends.
    world.reset();
    tessel::theEngine().end();
}
BENCHMARK(BM_FixtureLevelStep)->Unit(benchmark::kMicrosecond);
} // namespace
