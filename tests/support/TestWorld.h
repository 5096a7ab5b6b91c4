#pragma once

#include "entities/GameWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Grimvale
{
class GameController;
}

namespace testing_support
{
// A small stand-in for the game scene: owns a physics world, a level and the runners, and steps
// them in the game's order (entities, runners, controllers, physics) at 1/60 s. It records what
// the entities tell the scene so that tests can check it.
class TestWorld : public Grimvale::GameWorld, public std::enable_shared_from_this<TestWorld>
{
public:
    static constexpr float STEP = 1.0F / 60.0F;

    static std::shared_ptr<TestWorld> create();

    // Builds the level through the real construction; false when it cannot be made.
    bool loadLevel(const std::string& fileName);
    // A runner with a controller of its own, made as the game makes them; empty on failure.
    std::shared_ptr<Grimvale::Player> addPlayer(int32_t index = -1);
    // One fixed step; `engineFrame` also runs an engine frame so that animations advance.
    void step(bool engineFrame = true);
    void steps(int count, bool engineFrame = true);

    std::shared_ptr<Grimvale::Level> getLevel() const override { return level; }
    std::shared_ptr<Grimvale::Physics> getPhysicsWorld() const override { return physics; }
    tessel::Vector2 getCameraPosition() const override { return camera; }
    tessel::Vector2 getSpawnPoint() const override;
    int32_t getSpawnDirection() const override;
    void setCheckPoint(const std::shared_ptr<Grimvale::CheckPoint>& newCheckPoint) override;
    void onPlayerDied(Grimvale::Player& player) override;
    void finish() override { ++finishCalls; }
    bool isFinished() const override { return finishCalls > 0; }
    bool isStarted() const override { return started; }
    void setStarted(bool isStarted) override { started = isStarted; }
    void setStartLabelVisible(bool visible) override { startLabelVisible = visible; }

    std::shared_ptr<Grimvale::Physics> physics;
    std::shared_ptr<Grimvale::Level> level;
    std::vector<std::shared_ptr<Grimvale::Player>> players;
    std::vector<std::shared_ptr<Grimvale::GameController>> controllers;
    tessel::Vector2 camera;
    std::shared_ptr<Grimvale::CheckPoint> checkPoint;
    int checkPointCalls = 0;
    int finishCalls = 0;
    std::vector<const Grimvale::Player*> deaths;
    bool started = false;
    bool startLabelVisible = true;
    // Called between the runners' step and the controllers', where the runners' own velocities show.
    std::function<void()> afterRunners;
    // Runs the physics step also before any runner spawned (the game waits for one).
    bool alwaysStepPhysics = true;
};

// The built game resources (pictures, effects, sound banks and definitions) on the resource path.
void addGameResources();
} // namespace testing_support
