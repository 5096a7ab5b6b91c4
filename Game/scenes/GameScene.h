#pragma once

#include "entities/GameWorld.h"
#include "scenes/CameraFollower.h"
#include "scenes/FixedStepClock.h"
#include "scenes/JoiningRules.h"
#include "tessel/audio/Guid.h"
#include "tessel/core/UpdateCallback.h"
#include "tessel/events/EventHandler.h"
#include "tessel/harness/Harness.h"
#include "tessel/math/Vector2.h"
#include "tessel/scene/Scene.h"

#include <cstdint>
#include <functional>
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
class RaceStepper;

// Plays one level: builds it and its physics world, gives everyone who presses a button a runner,
// steps the simulation at 60 steps per second, follows the leading runner with the camera,
// restarts after the deaths, and after the finish shows time and deaths and leads on.
class GameScene : public tessel::scene::Scene, public GameWorld
{
public:
    static constexpr float STEP = FixedStepClock::STEP;
    static constexpr float CAMERA_ZOOM = 0.4F;
    // After the finish, presses lead on only after this many steps (1 s), so a held button does
    // not skip the finish screen.
    static constexpr uint32_t CONTINUE_DELAY_STEPS = 60;
    // A runner this far (4000 units) behind the leader is lost: it dies.
    static constexpr float CATCH_UP_DISTANCE_SQUARED = 16000000.0F;

    explicit GameScene(const std::shared_ptr<Game>& playedGame);
    ~GameScene() override;

    bool init();
    void update(float delta);
    void fixedStep();
    void followCamera(float delta);
    void placeCamera();
    tessel::Vector2 getCameraTarget() const;
    void getCameraBounds(tessel::Vector2& lowerLeft, tessel::Vector2& upperRight) const;
    void restart();
    void advance();
    // Back to the level menu (a race's joiner: to the lobby, where the host picks the next level).
    void showLevelMenu();
    // A runner for the controller, spawned at once.
    void joinPlayer(const std::shared_ptr<GameController>& controller);
    std::shared_ptr<GameScene> sharedScene();
    // A paused level runs no steps and its clock stands still; a dimmed screen says so.
    void pause(bool byFocusLoss);
    void resume();
    bool isPaused() const { return paused; }
    // Whether the level is an online race's: its steps wait for every machine's presses.
    bool isRace() const { return raceStepper != nullptr; }

    // GameWorld.
    std::shared_ptr<Level> getLevel() const override { return level; }
    std::shared_ptr<Physics> getPhysicsWorld() const override { return physicsWorld; }
    tessel::Vector2 getCameraPosition() const override { return cameraFollower.getPosition(); }
    tessel::Vector2 getSpawnPoint() const override;
    int32_t getSpawnDirection() const override;
    void setCheckPoint(const std::shared_ptr<CheckPoint>& newCheckPoint) override;
    void onPlayerDied(Player& player) override;
    void finish() override;
    bool isFinished() const override { return finished; }
    // Whether a press now leads on from the finish screen.
    bool canContinue() const { return finished && stepsSinceFinish >= CONTINUE_DELAY_STEPS; }
    bool isStarted() const override { return started; }
    void setStarted(bool isStarted) override { started = isStarted; }
    void setStartLabelVisible(bool visible) override;
    tessel::RandomStream& getRandom() override;

    // The run report's "level" object.
    void writeReport(tessel::ReportWriter& writer) const;

    const std::shared_ptr<Game>& getGame() const { return game; }
    const std::vector<std::shared_ptr<Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<GameController>>& getControllers() const { return controllers; }
    const std::shared_ptr<Player>& getLeader() const { return leader; }
    const std::shared_ptr<CheckPoint>& getCheckPoint() const { return checkPoint; }
    const tessel::Vector2& getGoalPosition() const { return goalPosition; }
    const std::shared_ptr<LevelDefinition>& getNextLevel() const { return nextLevel; }
    const std::shared_ptr<tessel::gui::Label>& getStartLabel() const { return startLabel; }
    const std::shared_ptr<tessel::gui::Label>& getContinueLabel() const { return continueLabel; }
    const std::shared_ptr<tessel::gui::Label>& getPauseLabel() const { return pauseLabel; }
    const std::shared_ptr<tessel::scene::Sprite>& getPauseShade() const { return pauseShade; }
    const std::shared_ptr<tessel::scene::Layer>& getUILayer() const { return uiLayer; }
    float getElapsedTime() const { return elapsedTime; }
    float getStepAccumulator() const { return stepClock.getAccumulator(); }
    uint64_t getPhysicsStepCount() const { return physicsStepCount; }
    bool isRunning() const { return running; }
    int32_t getDeathCount() const;
    // Death stings played: one per step in which someone died.
    int32_t getDeathStingCount() const { return deathStings; }
    // The level's theme as the level list names it.
    tessel::audio::Guid getMusic() const;

    static std::shared_ptr<GameScene> create(const std::shared_ptr<Game>& game);
    // True when the level file was read as a level: not missing, a folder, or unparsable.
    bool hasLevel() const;
    // The scene a level picked in play opens: its game scene, or when the file does not load,
    // the level menu saying so (a scene with nothing to play would only puzzle the player).
    static std::shared_ptr<tessel::scene::Scene> createOrLevelMenu(const std::shared_ptr<Game>& game);

private:
    bool handleKeyboard(const tessel::KeyboardEvent& event);
    bool handleMouse(const tessel::MouseEvent& event);
    bool handleTouch(const tessel::TouchEvent& event);
    bool handleGamepad(const tessel::GamepadEvent& event);
    bool handleWindow(const tessel::WindowEvent& event);
    // Stretches the shade over whatever the UI layer's camera shows at the window's size.
    void fitPauseShade();
    // A press taken while paused takes its release with it, whenever that comes: the runners never
    // saw the press, so the release must not reach them either. Both answer whether the event is
    // taken (the handler then returns false).
    bool takePausedPress(int64_t input);
    bool takeReleaseOfPausedPress(int64_t input);
    // Carries out what the joining rules answer a press of this machine's devices.
    void answerPress(JoiningRules::Answer answer,
                     const std::function<std::shared_ptr<GameController>()>& makeController);
    void joinExternalButtons();
    // Every picture the level may show, loaded and drawn once before its first frame.
    void prepareTextures();
    void updateGoalPosition();
    // The finish screen's lines under time and deaths: the record and, later, the way on.
    void showRecord();
    std::shared_ptr<tessel::gui::Label> addFinishLine(const std::string& text, float y);
    void chooseLeader();
    void killStragglers();
    int32_t takePlayerIndex();
    void showNextLevel();

    std::shared_ptr<tessel::EventHandler> eventHandler;
    float elapsedTime = 0.0F;
    // When the last death sting played (elapsed time), so a step plays at most one.
    float stingTime = -1.0F;
    int32_t deathStings = 0;
    FixedStepClock stepClock;
    uint64_t physicsStepCount = 0;
    std::shared_ptr<Game> game;
    std::shared_ptr<Physics> physicsWorld;
    std::vector<std::shared_ptr<Player>> players;
    std::vector<std::shared_ptr<GameController>> controllers;
    std::shared_ptr<tessel::scene::Layer> worldLayer;
    std::shared_ptr<tessel::scene::Camera> camera;
    CameraFollower cameraFollower;
    std::shared_ptr<Level> level;
    std::shared_ptr<CheckPoint> checkPoint;
    tessel::Vector2 goalPosition;
    std::shared_ptr<Player> leader;
    std::shared_ptr<tessel::scene::Layer> uiLayer;
    std::shared_ptr<tessel::gui::Label> startLabel;
    std::shared_ptr<tessel::scene::Sprite> pauseShade;
    std::shared_ptr<tessel::gui::Label> pauseLabel;
    bool paused = false;
    bool pausedByFocusLoss = false;
    std::vector<int64_t> pressesTakenWhilePaused;
    bool running = true;
    bool started = false;
    bool finished = false;
    uint32_t stepsSinceFinish = 0;
    std::shared_ptr<tessel::gui::Label> continueLabel;
    std::vector<std::shared_ptr<tessel::gui::Label>> finishLines;
    int32_t nextPlayerIndex = 0;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
    std::shared_ptr<LevelDefinition> nextLevel;
    JoiningRules joiningRules{*this};
    std::unique_ptr<RaceStepper> raceStepper;
    // A race's own random numbers, seeded alike on every machine; null outside a race.
    std::unique_ptr<tessel::RandomStream> raceRandom;
};
} // namespace Grimvale
