#pragma once

#include "tessel/input/Gamepad.h"

#include <SDL2/SDL_gamecontroller.h>

#include <array>

namespace tessel::input
{
// A controller opened through SDL's game-controller API, so any pad in SDL's mapping database
// reports the same buttons. Raw changes go through the shared translation rules.
class GamepadSDL : public Gamepad
{
public:
    GamepadSDL(int32_t index, SDL_GameController* openedController);
    ~GamepadSDL() override;

    bool isAttached() const override;
    void setVibration(Motor motor, float speed) override;

    SDL_JoystickID getInstanceId() const { return instanceId; }

    // From the event pump.
    void handleButton(SDL_GameControllerButton button, bool pressed);
    void handleAxis(SDL_GameControllerAxis axis, int32_t value);
    // Reports whatever is already held when the controller appears.
    void readCurrentState();

private:
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instanceId = -1;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    // Stick axes as the engine counts them (y upwards): left x, left y, right x, right y.
    std::array<int32_t, 4> sticks{};
};
} // namespace tessel::input
