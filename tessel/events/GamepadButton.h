/*
 * Gamepad buttons and the eight stick directions as codes 0 to 25, with NONE at 0; EventNames.cpp
 * indexes its name table by these values, so the order here must match that table, and COUNT sets
 * its size.
 */
#pragma once

#include <cstdint>

namespace tessel
{
enum class GamepadButton : int32_t
{
    NONE = 0,
    DPAD_LEFT,
    DPAD_RIGHT,
    DPAD_UP,
    DPAD_DOWN,
    BUTTON_A,
    BUTTON_B,
    BUTTON_X,
    BUTTON_Y,
    LEFT_SHOULDER,
    LEFT_TRIGGER,
    RIGHT_SHOULDER,
    RIGHT_TRIGGER,
    LEFT_THUMB,
    RIGHT_THUMB,
    START,
    BACK,
    OTHER_BUTTON, // never produced
    LEFT_STICK_LEFT,
    LEFT_STICK_RIGHT,
    LEFT_STICK_UP,
    LEFT_STICK_DOWN,
    RIGHT_STICK_LEFT,
    RIGHT_STICK_RIGHT,
    RIGHT_STICK_UP,
    RIGHT_STICK_DOWN,
    COUNT // 26
};
} // namespace tessel
