#pragma once

#include "entities/GameWorld.h"
#include "scenes/DeviceJoining.h"
#include "scenes/FinishResults.h"
#include "scenes/FixedStepClock.h"
#include "scenes/GemCounter.h"
#include "scenes/GemTally.h"
#include "scenes/LevelCamera.h"
#include "scenes/PauseScreen.h"
#include "scenes/ReportedScene.h"
#include "scenes/StepRules.h"
#include "tessel/audio/Guid.h"
#include "tessel/core/UpdateCallback.h"
#include "tessel/events/EventHandler.h"
#include "tessel/harness/Harness.h"
#include "tessel/math/Vector2.h"
#include "tessel/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Label;
}
namespace tessel::scene
{
class Camera;
class Layer;
class Sprite;
} // namespace tessel::scene

namespace Grimvale
{
class Game;
class GameController;
class LevelDefinition;
class MyLevelGame;
class RaceStepper;
class WorldGame;

// Plays one level: builds it and its physics world, gives everyone who presses a button a runner,
// steps the simulation at 60 steps per second, follows the leading runner with the camera,
// restarts after the deaths, counts the gems, and after the finish shows time, deaths and gems and
// leads on. The scene keeps the level's state and the order of its steps; its helpers do the jobs:
// `LevelSetup`, `DeviceJoining` (with the `JoiningRules` an online race shares), `LevelCamera`,
// `StepRules`, `GemTally` with its `GemCounter`, `FinishResults`, `PauseScreen` and `LevelReport`.
class GameScene : public tessel::scene::Scene, public GameWorld, public ReportedScene
{
public:
    static constexpr float STEP = FixedStepClock::STEP;
    static constexpr float CAMERA_ZOOM = 0.4F;
    static constexpr uint32_t CONTINUE_DELAY_STEPS = FinishResults::CONTINUE_DELAY_STEPS;
    static constexpr float CATCH_UP_DISTANCE_SQUARED = StepRules::CATCH_UP_DISTANCE_SQUARED;

    explicit GameScene(const std::shared_ptr<Game>& playedGame);
    ~GameScene() override;

    bool init();
    void update(float delta);
    void fixedStep();
    void followCamera(float delta);
    void placeCamera();
    tessel::Vector2 getCameraTarget() const;
    int32_t getCameraDirection() const;
    void restart();
    void advance();
    // Back to the level menu (a race's joiner: to the lobby, where the host picks the next level; one
    // of the player's own levels: to the My levels screen; a world's level: to its world's grid).
    void showLevelMenu();
    // A paused level runs no steps and its clock stands still; a dimmed screen says so.
    void pause(bool byFocusLoss);
    void resume();
    bool isPaused() const { return pauseScreen.isPaused(); }
    // Whether the level is an online race's: its steps wait for every machine's presses.
    bool isRace() const { return raceStepper != nullptr; }

    // A runner for the controller, at the start and not spawned; null when none could be made.
    std::shared_ptr<Player> addPlayer(const std::shared_ptr<GameController>& controller);
    // A runner for the controller, spawned at once.
    void joinPlayer(const std::shared_ptr<GameController>& controller);
    std::shared_ptr<GameScene> sharedScene();

    // GameWorld.
    std::shared_ptr<Level> getLevel() const override { return level; }
    std::shared_ptr<Physics> getPhysicsWorld() const override { return physicsWorld; }
    tessel::Vector2 getCameraPosition() const override { return levelCamera.getPosition(); }
    const LevelCamera& getLevelCamera() const { return levelCamera; }
    tessel::Vector2 getSpawnPoint() const override;
    int32_t getSpawnDirection() const override;
    void setCheckPoint(const std::shared_ptr<CheckPoint>& newCheckPoint) override;
    void onPlayerDied(Player& player) override;
    void onItemPickedUp(const Object& item) override;
    void finish() override;
    bool isFinished() const override { return finished; }
    // Whether a press now leads on from the finish screen.
    bool canContinue() const { return finished && finishResults.canContinue(); }
    bool isStarted() const override { return started; }
    void setStarted(bool isStarted) override { started = isStarted; }
    void setStartLabelVisible(bool visible) override;
    tessel::RandomStream& getRandom() override;

    // The run report's "level" object.
    void writeReport(tessel::ReportWriter& writer) const;
    const char* getSceneName() const override { return "GameScene"; }
    void writeLevelReport(tessel::ReportWriter& writer) const override { writeReport(writer); }

    const std::shared_ptr<Game>& getGame() const { return game; }
    const std::vector<std::shared_ptr<Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<GameController>>& getControllers() const { return controllers; }
    const std::shared_ptr<Player>& getLeader() const { return leader; }
    const std::shared_ptr<CheckPoint>& getCheckPoint() const { return checkPoint; }
    const tessel::Vector2& getGoalPosition() const { return goalPosition; }
    const std::shared_ptr<LevelDefinition>& getNextLevel() const { return nextLevel; }
    // A world's next level, set by advance until the next frame makes it.
    const std::shared_ptr<Game>& getNextWorldLevel() const { return nextWorldLevel; }
    const std::shared_ptr<tessel::gui::Label>& getStartLabel() const { return startLabel; }
    const std::shared_ptr<tessel::gui::Label>& getContinueLabel() const
    {
        return finishResults.getContinueLabel();
    }
    // The finish screen's lines, top to bottom.
    const std::vector<std::shared_ptr<tessel::gui::Label>>& getFinishLines() const
    {
        return finishResults.getLines();
    }
    const std::shared_ptr<tessel::gui::Label>& getPauseLabel() const { return pauseScreen.getLabel(); }
    const std::shared_ptr<tessel::scene::Sprite>& getPauseShade() const { return pauseScreen.getShade(); }
    const std::shared_ptr<tessel::scene::Layer>& getUILayer() const { return uiLayer; }
    float getElapsedTime() const { return elapsedTime; }
    float getStepAccumulator() const { return stepClock.getAccumulator(); }
    uint64_t getPhysicsStepCount() const { return physicsStepCount; }
    bool isRunning() const { return running; }
    int32_t getDeathCount() const;
    // The level's gems: how many it holds, how many the runners have collected in this run.
    int32_t getGemTotal() const { return gemTally.getTotal(); }
    int32_t getGemsCollected() const { return gemTally.getCollected(); }
    const GemCounter& getGemCounter() const { return gemCounter; }
    // Death stings played: one per step in which someone died.
    int32_t getDeathStingCount() const { return stepRules.getDeathStings(); }
    // The level's theme as the level list names it.
    tessel::audio::Guid getMusic() const;

    static std::shared_ptr<GameScene> create(const std::shared_ptr<Game>& game);
    // True when the level file was read as a level: not missing, a folder, or unparsable.
    bool hasLevel() const;
    // The scene a level picked in play opens: its game scene, or when the file does not load,
    // the level menu saying so (a scene with nothing to play would only puzzle the player).
    // One of the player's own levels returns to the My levels screen instead, saying why.
    static std::shared_ptr<tessel::scene::Scene> createOrLevelMenu(const std::shared_ptr<Game>& game);
    // The My levels screen saying why the player's level could not be loaded (and the log line).
    static std::shared_ptr<tessel::scene::Scene> createMyLevelsMenuSaying(const MyLevelGame& game);

private:
    void listenToInput();
    void updateGoalPosition();
    int32_t takePlayerIndex();
    void showNextLevel();
    void advanceInWorld(const WorldGame& played);

    std::shared_ptr<tessel::EventHandler> eventHandler;
    float elapsedTime = 0.0F;
    FixedStepClock stepClock;
    uint64_t physicsStepCount = 0;
    std::shared_ptr<Game> game;
    std::shared_ptr<Physics> physicsWorld;
    std::vector<std::shared_ptr<Player>> players;
    std::vector<std::shared_ptr<GameController>> controllers;
    std::shared_ptr<tessel::scene::Layer> worldLayer;
    std::shared_ptr<tessel::scene::Camera> camera;
    LevelCamera levelCamera;
    std::shared_ptr<Level> level;
    std::shared_ptr<CheckPoint> checkPoint;
    tessel::Vector2 goalPosition;
    std::shared_ptr<Player> leader;
    std::shared_ptr<tessel::scene::Layer> uiLayer;
    std::shared_ptr<tessel::gui::Label> startLabel;
    bool running = true;
    bool started = false;
    bool finished = false;
    int32_t nextPlayerIndex = 0;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
    std::shared_ptr<LevelDefinition> nextLevel;
    // The next level of a world, made in the next frame.
    std::shared_ptr<Game> nextWorldLevel;

    StepRules stepRules;
    GemTally gemTally;
    GemCounter gemCounter;
    FinishResults finishResults;
    PauseScreen pauseScreen;
    DeviceJoining deviceJoining{*this, pauseScreen};
    std::unique_ptr<RaceStepper> raceStepper;
    // A race's own random numbers, seeded alike on every machine; null outside a race.
    std::unique_ptr<tessel::RandomStream> raceRandom;
};
} // namespace Grimvale
