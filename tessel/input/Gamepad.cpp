/*
 * Holds one controller's button states and motor speeds. handleButtonValue posts a GAMEPAD_BUTTON
 * event and then stores the new state, and getButtonState reads it back, giving a default state
 * for out-of-range buttons.
 */
#include "tessel/input/Gamepad.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/Event.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/input/Input.h"

#include <algorithm>
#include <cmath>

namespace tessel::input
{
namespace
{
bool isValid(GamepadButton button)
{
    // Only values from NONE up to, but not including, COUNT index buttonStates; anything else is
    // refused.
    return button >= GamepadButton::NONE && button < GamepadButton::COUNT;
}
} // namespace

GamepadButtonState Gamepad::getButtonState(GamepadButton button) const
{
    return isValid(button) ? buttonStates[static_cast<std::size_t>(button)] : GamepadButtonState{};
}

void Gamepad::setVibration(Motor motor, float speed)
{
    // Motor speeds are whole numbers 0 ... 65535.
    const float clamped = std::trunc(std::clamp(speed, 0.0F, 65535.0F));
    // The speed is clamped and then truncated: 70000 becomes 65535, 12.7 becomes 12 and -3 becomes
    // 0. ALL sets both motors.
    if (motor == Motor::ALL || motor == Motor::LEFT)
        leftMotor = clamped;
    if (motor == Motor::ALL || motor == Motor::RIGHT)
        rightMotor = clamped;
}

float Gamepad::getVibration(Motor motor) const
{
    switch (motor)
    {
    // ALL reports the left motor's speed.
    case Motor::ALL:
    case Motor::LEFT:
        return leftMotor;
    case Motor::RIGHT:
        return rightMotor;
    }
    return 0.0F;
}

void Gamepad::handleButtonValue(GamepadButton button, bool pressed, float value)
{
    if (!isValid(button))
        return;
    auto event = std::make_shared<GamepadEvent>();
    event->type = GAMEPAD_BUTTON;
    // shared_from_this requires the gamepad to be owned by a shared_ptr.
    event->gamepad = shared_from_this();
    event->button = button;
    event->pressed = pressed;
    event->value = value;
    if (const auto& dispatcher = theEngine().getEventDispatcher())
        dispatcher->dispatchEvent(event, theEngine().getInput());
    // The state is stored only after the dispatch call, so until then getButtonState still gives
    // the previous state.
    buttonStates[static_cast<std::size_t>(button)] = {pressed, value};
}
} // namespace tessel::input
