#pragma once

#include "controllers/EventController.h"
#include "tessel/events/GamepadButton.h"

#include <memory>

namespace tessel::input
{
class Gamepad;
}

namespace Grimvale
{
// One button of one gamepad; NONE stands for the default set, A and X.
class GamepadController : public EventController
{
public:
    static std::shared_ptr<GamepadController> create(const std::shared_ptr<tessel::input::Gamepad>& gamepad,
                                                     tessel::GamepadButton button,
                                                     const std::weak_ptr<GameScene>& owner);

    GamepadController(const std::shared_ptr<tessel::input::Gamepad>& controllerGamepad,
                      tessel::GamepadButton controllerButton, const std::weak_ptr<GameScene>& owner);

    const std::shared_ptr<tessel::input::Gamepad>& getGamepad() const { return gamepad; }
    tessel::GamepadButton getButton() const { return button; }
    // Whether `pressed` presses a runner that answers `chosen`: NONE answers A and X.
    static bool isPressButton(tessel::GamepadButton chosen, tessel::GamepadButton pressed);
    // A, B, X or Y: the buttons a pad's player joins with.
    static bool isFaceButton(tessel::GamepadButton button);

private:
    bool handleGamepad(const tessel::GamepadEvent& event);

    std::shared_ptr<tessel::input::Gamepad> gamepad;
    tessel::GamepadButton button;
    tessel::GamepadButton lastButton = tessel::GamepadButton::NONE;
};
} // namespace Grimvale
