#pragma once

#include "tessel/input/GamepadValues.h"

#include <cstdint>
#include <vector>

namespace tessel::input
{
// XInput's controller state, mirrored here so that its translation builds and is tested on every
// platform: the packet number and the gamepad block (y axes positive upwards).
struct XInputState
{
    uint32_t packetNumber = 0;
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// The button reports that lead from the previous state to the current one: digital buttons in
// XInput's bit order, then the triggers, then the stick directions. A packet number not greater
// than the previous one means nothing changed, and gives no reports.
std::vector<ButtonChange> translateXInputState(const XInputState& previous, const XInputState& current);

// True when the current state is news, so that it replaces the stored one.
inline bool isNewXInputPacket(const XInputState& previous, const XInputState& current)
{
    return current.packetNumber > previous.packetNumber;
}
} // namespace tessel::input
