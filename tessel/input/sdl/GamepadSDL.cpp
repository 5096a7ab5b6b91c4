/*
 * Owns one SDL game controller and turns its button and axis events into the base's
 * handleButtonValue calls. It remembers the last value of every button, trigger and stick axis, so
 * only changes are reported. Buttons go through translateGamepadButton. Triggers become bytes and
 * go through triggerChange. Stick axes are turned y-upwards and compared with the stored value by
 * stickChange. readCurrentState feeds the live values through the same handlers, and the handle is
 * closed on destruction.
 */
#include "tessel/input/sdl/GamepadSDL.h"

#include "tessel/input/GamepadValues.h"
#include "tessel/input/sdl/EventTranslationSDL.h"

namespace tessel::input
{
namespace
{
// One stick axis: its slot in sticks, the engine buttons for its two directions, and whether the
// raw value must be flipped to y-upwards.
struct StickAxis
{
    std::size_t index;
    GamepadButton negative;
    GamepadButton positive;
    bool upwards;
};

// Returns false for every axis that is not a stick axis; the triggers never get here because
// handleAxis deals with them first. The indices follow the order of the sticks array: left x, left
// y, right x, right y.
bool stickAxisFor(SDL_GameControllerAxis axis, StickAxis& stick)
{
    switch (axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        stick = {0, GamepadButton::LEFT_STICK_LEFT, GamepadButton::LEFT_STICK_RIGHT, false};
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        stick = {1, GamepadButton::LEFT_STICK_DOWN, GamepadButton::LEFT_STICK_UP, true};
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        stick = {2, GamepadButton::RIGHT_STICK_LEFT, GamepadButton::RIGHT_STICK_RIGHT, false};
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        stick = {3, GamepadButton::RIGHT_STICK_DOWN, GamepadButton::RIGHT_STICK_UP, true};
        return true;
    default:
        return false;
    }
}
} // namespace

// Takes ownership of the handle, which the destructor closes. With a null controller, instanceId
// keeps its default of -1.
GamepadSDL::GamepadSDL(int32_t index, SDL_GameController* openedController)
    : Gamepad(index), controller(openedController)
{
    if (controller)
        instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

GamepadSDL::~GamepadSDL()
{
    if (controller)
        SDL_GameControllerClose(controller);
}

bool GamepadSDL::isAttached() const
{
    return controller && SDL_GameControllerGetAttached(controller);
}

// The base stores the new speed first. Both motors are then sent in one rumble call, so the motor
// that did not change is read back from the base.
void GamepadSDL::setVibration(Motor motor, float speed)
{
    Gamepad::setVibration(motor, speed);
    if (!controller)
        return;
    // Motors keep turning until told otherwise, as they do on every other platform; SDL caps
    // the duration at its own maximum.
    const auto left = static_cast<Uint16>(getVibration(Motor::LEFT));
    const auto right = static_cast<Uint16>(getVibration(Motor::RIGHT));
    SDL_GameControllerRumble(controller, left, right, SDL_MAX_UINT32);
}

void GamepadSDL::handleButton(SDL_GameControllerButton button, bool pressed)
{
    // The bounds check guards the buttons array against values cast from event bytes. Dropping a
    // repeated state means duplicate reports from events and readCurrentState produce nothing.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX || buttons[button] == pressed)
        return;
    // The state is recorded even for buttons the engine has no code for. This keeps the array in
    // step with the device.
    buttons[button] = pressed;
    const GamepadButton translated = translateGamepadButton(button);
    if (translated != GamepadButton::NONE)
        handleButtonValue(translated, pressed, pressed ? 1.0F : 0.0F);
}

void GamepadSDL::handleAxis(SDL_GameControllerAxis axis, int32_t value)
{
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
    {
        const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        uint8_t& stored = left ? leftTrigger : rightTrigger;
        // The comparison is made on the byte, so raw changes that map to the same byte, such as 0
        // and 100, report nothing.
        const uint8_t byte = triggerByte(value);
        if (byte == stored)
            return;
        stored = byte;
        const ButtonChange change =
            triggerChange(left ? GamepadButton::LEFT_TRIGGER : GamepadButton::RIGHT_TRIGGER, byte);
        handleButtonValue(change.button, change.pressed, change.value);
        return;
    }

    StickAxis stick{};
    if (!stickAxisFor(axis, stick))
        return;
    const int32_t engineValue = stick.upwards ? stickUpwards(value) : value;
    // The old value is passed before it is overwritten, so stickChange can tell which direction
    // was crossed; it may return no change.
    const auto change = stickChange(stick.negative, stick.positive, sticks[stick.index], engineValue);
    sticks[stick.index] = engineValue;
    if (change)
        handleButtonValue(change->button, change->pressed, change->value);
}

// Buttons that are up and triggers at rest match the zeroed stored state, so they report nothing.
// Only what is actually held or moved leads to a report.
void GamepadSDL::readCurrentState()
{
    if (!controller)
        return;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
    {
        const auto sdlButton = static_cast<SDL_GameControllerButton>(button);
        handleButton(sdlButton, SDL_GameControllerGetButton(controller, sdlButton) != 0);
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
    {
        const auto sdlAxis = static_cast<SDL_GameControllerAxis>(axis);
        handleAxis(sdlAxis, SDL_GameControllerGetAxis(controller, sdlAxis));
    }
}
} // namespace tessel::input
