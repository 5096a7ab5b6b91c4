/*
 * Keeps the last XInput state of one user index and reports the translated differences whenever a
 * newer packet arrives. Whenever either motor's speed is set, both speeds are pushed to XInput.
 */
#include "tessel/input/win/GamepadWin.h"

#include "tessel/core/Log.h"

#include "tessel/core/win/WindowsHeaders.h"
#include <xinput.h>

namespace tessel::input
{
void GamepadWin::setVibration(Motor motor, float speed)
{
    Gamepad::setVibration(motor, speed);
    XINPUT_VIBRATION vibration{};
    vibration.wLeftMotorSpeed = static_cast<WORD>(getVibration(Motor::LEFT));
    vibration.wRightMotorSpeed = static_cast<WORD>(getVibration(Motor::RIGHT));
    const DWORD result = XInputSetState(static_cast<DWORD>(playerIndex), &vibration);
    // A pad that is not connected is not treated as a failure, so no message is logged for it.
    if (result != ERROR_SUCCESS && result != ERROR_DEVICE_NOT_CONNECTED)
        log("Failed to set vibration for gamepad %d", playerIndex);
}

void GamepadWin::update(const XInputState& newState)
{
    if (!isNewXInputPacket(state, newState))
        return;
    // The old state is copied out before it is overwritten, because the translation needs both
    // states.
    const XInputState previous = state;
    state = newState;
    for (const ButtonChange& change : translateXInputState(previous, newState))
        handleButtonValue(change.button, change.pressed, change.value);
}
} // namespace tessel::input
