/*
 * Turns one gamepad's button events into the presses and releases of GameController. Every event
 * goes through handleGamepad, which ignores other pads and non-button events. isPressButton
 * decides which buttons press, and the button that pressed is remembered so that only its release
 * lets go.
 */
#include "controllers/GamepadController.h"

namespace Grimvale
{
using tessel::GamepadButton;

std::shared_ptr<GamepadController>
GamepadController::create(const std::shared_ptr<tessel::input::Gamepad>& gamepad, GamepadButton button,
                          const std::weak_ptr<GameScene>& owner)
{
    return std::make_shared<GamepadController>(gamepad, button, owner);
}

GamepadController::GamepadController(const std::shared_ptr<tessel::input::Gamepad>& controllerGamepad,
                                     GamepadButton controllerButton, const std::weak_ptr<GameScene>& owner)
    : EventController(ControllerKind::GAMEPAD, owner), gamepad(controllerGamepad), button(controllerButton)
{
    // The lambda captures this, so it may only run while the controller lives. The handler is set
    // before registerHandler, so it has its callback by the time it is registered.
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return handleGamepad(*event); };
    registerHandler();
}

bool GamepadController::isPressButton(GamepadButton chosen, GamepadButton pressed)
{
    if (chosen == GamepadButton::NONE)
        return pressed == GamepadButton::BUTTON_A || pressed == GamepadButton::BUTTON_X;
    return pressed == chosen;
}

bool GamepadController::isFaceButton(GamepadButton button)
{
    return button == GamepadButton::BUTTON_A || button == GamepadButton::BUTTON_B ||
           button == GamepadButton::BUTTON_X || button == GamepadButton::BUTTON_Y;
}

bool GamepadController::handleGamepad(const tessel::GamepadEvent& event)
{
    if (event.type != tessel::GAMEPAD_BUTTON || event.gamepad != gamepad)
        return true;
    // A second matching press, say X while A is held, moves lastButton to X; A's later release is
    // then ignored and only X's release lets go.
    if (event.pressed && isPressButton(button, event.button))
    {
        lastButton = event.button;
        press();
    }
    else if (!event.pressed && event.button == lastButton)
    {
        release();
    }
    return true;
}
} // namespace Grimvale
