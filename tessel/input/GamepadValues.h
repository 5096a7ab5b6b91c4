#pragma once

#include "tessel/events/GamepadButton.h"

#include <cstdint>
#include <optional>

namespace tessel::input
{
// The rules that turn raw controller values into button reports, shared by every platform.
constexpr uint8_t TRIGGER_THRESHOLD = 30; // a trigger byte above this is pressed
constexpr int32_t STICK_THRESHOLD = 8689; // a stick beyond this, either way, is pressed
constexpr int32_t STICK_POSITIVE_RANGE = 32767;
constexpr int32_t STICK_NEGATIVE_RANGE = 32768;

struct ButtonChange
{
    GamepadButton button = GamepadButton::NONE;
    bool pressed = false;
    float value = 0.0F;

    bool operator==(const ButtonChange& other) const
    {
        return button == other.button && pressed == other.pressed && value == other.value;
    }
};

// A trigger byte 0 ... 255 as its report.
ButtonChange triggerChange(GamepadButton button, uint8_t value);

// A stick axis moving from previous to value (y positive upwards) as the report of one of its
// two directions; none when the value did not change. A value of 0 releases the direction the
// previous value lay on, so a jump across 0 reports only the new side.
std::optional<ButtonChange> stickChange(GamepadButton negative, GamepadButton positive, int32_t previous,
                                        int32_t value);
} // namespace tessel::input
