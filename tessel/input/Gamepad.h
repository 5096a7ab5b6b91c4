#pragma once

#include "tessel/core/Noncopyable.h"
#include "tessel/events/GamepadButton.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tessel::input
{
enum class Motor : int32_t
{
    ALL = 0,
    LEFT,
    RIGHT
};

struct GamepadButtonState
{
    bool pressed = false;
    float value = 0.0F;
};

// One connected game controller. Platform classes translate device state into button changes
// through handleButtonValue, which posts the events and records the state.
class Gamepad : public Noncopyable, public std::enable_shared_from_this<Gamepad>
{
public:
    explicit Gamepad(int32_t index) : playerIndex(index) {}
    virtual ~Gamepad() = default;

    virtual bool isAbsoluteDpadValues() const { return false; }
    virtual void setAbsoluteDpadValues(bool /*absolute*/) {}
    virtual bool isRotated() const { return false; }
    virtual int32_t getPlayerIndex() const { return playerIndex; }
    virtual bool isAttached() const { return false; }
    virtual GamepadButtonState getButtonState(GamepadButton button) const;
    virtual void setVibration(Motor motor, float speed);
    virtual float getVibration(Motor motor) const;

    // Posts GAMEPAD_BUTTON with the input manager as sender, then records the state.
    void handleButtonValue(GamepadButton button, bool pressed, float value);

protected:
    std::array<GamepadButtonState, static_cast<std::size_t>(GamepadButton::COUNT)> buttonStates{};
    int32_t playerIndex = 0;
    float leftMotor = 0.0F;
    float rightMotor = 0.0F;
};
} // namespace tessel::input
