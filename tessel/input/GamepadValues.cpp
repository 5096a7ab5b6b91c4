/*
 * Computes button reports from trigger bytes and stick axes, using the thresholds and ranges
 * declared in the header.
 */
#include "tessel/input/GamepadValues.h"

namespace tessel::input
{
ButtonChange triggerChange(GamepadButton button, uint8_t value)
{
    // 31 is the lowest byte that counts as pressed; a byte of 51 reports a value of 0.2.
    return {button, value > TRIGGER_THRESHOLD, static_cast<float>(value) / 255.0F};
}

std::optional<ButtonChange> stickChange(GamepadButton negative, GamepadButton positive, int32_t previous,
                                        int32_t value)
{
    if (value == previous)
        return std::nullopt;
    // Each side is scaled by its own range, so 32767 and -32768 both report 1.0.
    if (value > 0)
        return ButtonChange{positive, value > STICK_THRESHOLD,
                            static_cast<float>(value) / static_cast<float>(STICK_POSITIVE_RANGE)};
    if (value < 0)
        return ButtonChange{negative, value < -STICK_THRESHOLD,
                            static_cast<float>(-value) / static_cast<float>(STICK_NEGATIVE_RANGE)};
    // Here previous cannot be 0, since an equal value returned early, so previous <= 0 means it
    // lay on the negative side.
    return ButtonChange{previous <= 0 ? negative : positive, false, 0.0F};
}
} // namespace tessel::input
