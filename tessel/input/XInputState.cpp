/*
 * Compares two XInput snapshots and lists the button reports that differ: first the fourteen
 * digital buttons in bit order, then the two triggers, then the four stick axes. Nothing is
 * reported when isNewXInputPacket finds the current snapshot is not a new packet. Triggers and
 * sticks go through triggerChange and stickChange, so the shared thresholds and scaling apply here
 * too.
 */
#include "tessel/input/XInputState.h"

#include <array>

namespace tessel::input
{
namespace
{
struct DigitalButton
{
    uint16_t bit;
    GamepadButton button;
};

// XInput's button bits in the order they are reported.
constexpr std::array<DigitalButton, 14> DIGITAL_BUTTONS{{
    {0x0001, GamepadButton::DPAD_UP},
    {0x0002, GamepadButton::DPAD_DOWN},
    {0x0004, GamepadButton::DPAD_LEFT},
    {0x0008, GamepadButton::DPAD_RIGHT},
    {0x0010, GamepadButton::START},
    {0x0020, GamepadButton::BACK},
    {0x0040, GamepadButton::LEFT_THUMB},
    {0x0080, GamepadButton::RIGHT_THUMB},
    {0x0100, GamepadButton::LEFT_SHOULDER},
    {0x0200, GamepadButton::RIGHT_SHOULDER},
    {0x1000, GamepadButton::BUTTON_A},
    {0x2000, GamepadButton::BUTTON_B},
    {0x4000, GamepadButton::BUTTON_X},
    {0x8000, GamepadButton::BUTTON_Y},
}};

void addTrigger(std::vector<ButtonChange>& changes, GamepadButton button, uint8_t previous, uint8_t current)
{
    // A trigger reports only when its byte changed, and the value is recomputed from the current
    // byte.
    if (current != previous)
        changes.push_back(triggerChange(button, current));
}

void addStick(std::vector<ButtonChange>& changes, GamepadButton negative, GamepadButton positive,
              int16_t previous, int16_t current)
{
    // int16_t widens to int32_t, so -32768 reaches stickChange intact and reports 1.0.
    if (const auto change = stickChange(negative, positive, previous, current))
        changes.push_back(*change);
}
} // namespace

std::vector<ButtonChange> translateXInputState(const XInputState& previous, const XInputState& current)
{
    std::vector<ButtonChange> changes;
    // A snapshot that is not a new packet yields an empty list.
    if (!isNewXInputPacket(previous, current))
        return changes;
    for (const DigitalButton& digital : DIGITAL_BUTTONS)
    {
        const bool wasDown = (previous.buttons & digital.bit) != 0;
        const bool down = (current.buttons & digital.bit) != 0;
        // A digital button reports only when its bit flips, with value 1 when pressed and 0 when
        // released.
        if (down != wasDown)
            changes.push_back({digital.button, down, down ? 1.0F : 0.0F});
    }
    addTrigger(changes, GamepadButton::LEFT_TRIGGER, previous.leftTrigger, current.leftTrigger);
    addTrigger(changes, GamepadButton::RIGHT_TRIGGER, previous.rightTrigger, current.rightTrigger);
    addStick(changes, GamepadButton::LEFT_STICK_LEFT, GamepadButton::LEFT_STICK_RIGHT, previous.thumbLX,
             current.thumbLX);
    // The Y axes map negative to DOWN and positive to UP, matching stickChange's convention that y
    // is positive upwards.
    addStick(changes, GamepadButton::LEFT_STICK_DOWN, GamepadButton::LEFT_STICK_UP, previous.thumbLY,
             current.thumbLY);
    addStick(changes, GamepadButton::RIGHT_STICK_LEFT, GamepadButton::RIGHT_STICK_RIGHT, previous.thumbRX,
             current.thumbRX);
    addStick(changes, GamepadButton::RIGHT_STICK_DOWN, GamepadButton::RIGHT_STICK_UP, previous.thumbRY,
             current.thumbRY);
    return changes;
}
} // namespace tessel::input
