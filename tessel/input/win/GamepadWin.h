#pragma once

#include "tessel/input/Gamepad.h"
#include "tessel/input/XInputState.h"

namespace tessel::input
{
// An XInput controller at one user index. Each polled state goes through the shared translation
// and every change is reported through the base.
class GamepadWin : public Gamepad
{
public:
    using Gamepad::Gamepad;

    void setVibration(Motor motor, float speed) override;

    // From the input manager's poll.
    void update(const XInputState& newState);

private:
    XInputState state;
};
} // namespace tessel::input
