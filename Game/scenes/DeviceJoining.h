#pragma once

#include "scenes/JoiningRules.h"
#include "tessel/events/Event.h"

#include <functional>
#include <memory>

namespace Grimvale
{
class GameController;
class GameScene;
class PauseScreen;

// This machine's devices in a level: every key, mouse button, touch and gamepad button goes
// through the joining rules, which may give the device a runner (a controller of its own kind),
// restart, lead on, leave or pause; while the level is paused the pause screen takes the presses.
// The external push-button devices join by themselves, waiting at the start for their first press.
class DeviceJoining
{
public:
    DeviceJoining(GameScene& owner, PauseScreen& pauseScreen) : scene(owner), pause(pauseScreen), rules(owner)
    {
    }

    // The scene's input callbacks: true lets later handlers (the runners' controllers) see the event.
    bool handleKeyboard(const tessel::KeyboardEvent& event);
    bool handleMouse(const tessel::MouseEvent& event);
    bool handleTouch(const tessel::TouchEvent& event);
    bool handleGamepad(const tessel::GamepadEvent& event);

    void joinExternalButtons();

private:
    void answer(JoiningRules::Answer answer,
                const std::function<std::shared_ptr<GameController>()>& makeController);

    GameScene& scene;
    PauseScreen& pause;
    JoiningRules rules;
};
} // namespace Grimvale
