/*
 * Drives one in-process game run frame by frame for the search. start boots the engine headless
 * with a fixed step and seed 1, launches the application, and sorts the level's way points into
 * the route. frame turns a wanted button state into SPACE key edges, runs one engine frame, then
 * probes the scene to update route progress and the opened count. start must succeed before frame
 * or probe give meaningful results, since the scene and route come from it.
 */
#include "GameRun.h"

#include "app/Application.h"
#include "entities/CheckPoint.h"
#include "entities/Level.h"
#include "entities/Lever.h"
#include "entities/Object.h"
#include "entities/Player.h"
#include "level/ObjectDefinition.h"
#include "physics/Body.h"
#include "scenes/GameScene.h"
#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/KeyboardKey.h"
#include "tessel/input/Input.h"
#include "tessel/platform/Settings.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>

namespace replayfind
{
bool GameRun::start(const std::string& levelFile, const std::string& /*resourceFolder*/)
{
    // No audio device: the silent output keeps the run single-threaded, so it can be forked.
    setenv("SDL_AUDIODRIVER", "replayfind-none", 1);
    // These arguments match a test launch with no window, a fixed time step and seed 1, so the
    // same presses reproduce the same frames.
    tessel::setArgs({"replayfind", "-test", levelFile, "--renderer", "empty", "--fixed-step", "--seed", "1"});
    tessel::Settings settings;
    settings.size = tessel::Size2(800.0F, 600.0F);
    settings.resizable = true;
    settings.targetFPS = 60.0F;
    settings.title = "Grimvale";
    // The game's own switches are passed so that `-test` and the level path are understood as the
    // game understands them.
    settings.gameSwitches = Grimvale::Application::getCommandLineSwitches();
    tessel::Engine& engine = tessel::theEngine();
    if (!engine.init(settings))
        return false;
    engine.setApp(std::make_shared<Grimvale::Application>());
    engine.start();
    // start fails unless the current scene is a GameScene with a loaded level.
    const auto gameScene = scene();
    if (!gameScene || !gameScene->getLevel())
        return false;

    std::vector<Grimvale::WayPoint> wayPoints = gameScene->getLevel()->getWayPoints();
    // Sorting is stable, so way points sharing an `order` keep the level's sequence.
    std::stable_sort(wayPoints.begin(), wayPoints.end(),
                     [](const Grimvale::WayPoint& a, const Grimvale::WayPoint& b)
                     { return a.order < b.order; });
    std::vector<tessel::Vector2> points;
    for (const auto& wayPoint : wayPoints)
        points.push_back(wayPoint.position);
    route.setPoints(points);
    return true;
}

std::shared_ptr<Grimvale::GameScene> GameRun::scene() const
{
    // This returns null when there is no scene manager or the current scene is not a GameScene.
    const auto& sceneManager = tessel::theEngine().getSceneManager();
    return sceneManager ? std::dynamic_pointer_cast<Grimvale::GameScene>(sceneManager->getScene()) : nullptr;
}

void GameRun::frame(bool down)
{
    tessel::Engine& engine = tessel::theEngine();
    // Only changes are sent, as one keyDown or keyUp, so holding the button across frames is a
    // single press.
    if (down != buttonDown)
    {
        if (down)
            engine.getInput()->keyDown(tessel::KeyboardKey::SPACE, 0);
        else
            engine.getInput()->keyUp(tessel::KeyboardKey::SPACE, 0);
        buttonDown = down;
    }
    engine.run();
    ++frameNumber;
    // With tracking off, progress and opened keep their last values.
    if (!tracking)
        return;
    const Probe state = probe();
    // Dead frames are skipped, so progress stays at the last place the runner was alive.
    if (state.alive)
    {
        progress = tracker.update(route, tessel::Vector2(state.x, state.y));
        opened = state.opened;
    }
}

Probe GameRun::probe() const
{
    Probe state;
    const auto gameScene = scene();
    if (!gameScene)
        return state;
    state.finished = gameScene->isFinished();
    state.deaths = gameScene->getDeathCount();
    const auto& players = gameScene->getPlayers();
    // Only the first player is probed.
    if (!players.empty())
    {
        state.alive = players.front()->isAlive();
        const tessel::Vector2 position = players.front()->getPosition();
        state.x = position.x;
        state.y = position.y;
    }
    if (const auto& level = gameScene->getLevel())
    {
        for (const auto& checkPoint : level->getCheckPoints())
            state.checkPointLit = state.checkPointLit || checkPoint->isLit();
        for (const auto& entity : level->getEntities())
        {
            const auto object = std::dynamic_pointer_cast<Grimvale::Object>(entity);
            // An object counts once its body is inactive, and only if its definition collides, so
            // passable decorations never add progress.
            if (object && object->getBody() && !object->getBody()->active &&
                object->getDefinition()->collision)
                ++state.opened;
            // A pulled lever counts at once: what it opens may lie beyond what one trial run sees.
            const auto lever = std::dynamic_pointer_cast<Grimvale::Lever>(entity);
            if (lever && lever->isTriggered())
                ++state.opened;
        }
    }
    return state;
}
} // namespace replayfind
