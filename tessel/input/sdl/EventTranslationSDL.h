#pragma once

#include "tessel/events/GamepadButton.h"
#include "tessel/events/KeyboardKey.h"
#include "tessel/events/MouseButton.h"
#include "tessel/math/Vector2.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace tessel::input
{
// The translations of SDL's raw values into the engine's codes; no device or window needed.

// The key the engine reports for an SDL key: by its key code (so letters follow the keyboard
// layout), falling back to its position for keys whose code the table lacks (letters of other
// alphabets, layout-specific punctuation).
KeyboardKey translateKey(SDL_Keycode keycode, SDL_Scancode scancode);

// Shift, Alt and Control from SDL's key modifiers; mouse-button flags from SDL's button mask.
uint32_t translateModifiers(uint16_t keyModifiers, uint32_t mouseButtonMask);

// SDL's button number 1 ... 5; NONE for anything else.
MouseButton translateMouseButton(uint8_t button);

// Wheel notches as the engine counts them: away from the user is +y, tilting right is -x.
// A "flipped" wheel (natural scrolling) reports inverted values, which are turned back.
Vector2 translateWheel(float x, float y, bool flipped);

// The controller button; NONE for buttons the engine does not know (guide, paddles ...).
GamepadButton translateGamepadButton(SDL_GameControllerButton button);

// SDL trigger axis 0 ... 32767 as the trigger byte 0 ... 255.
uint8_t triggerByte(int32_t axisValue);

// SDL stick y (down positive, -32768 ... 32767) as y upwards, clamped to -32768 ... 32767.
int32_t stickUpwards(int32_t axisValue);
} // namespace tessel::input
