/*
 * Maps SDL's raw keyboard, mouse, wheel and controller values onto the engine's codes through
 * functions that keep no state. A key goes first through the explicit code switch, which falls
 * back to contiguous SDL code ranges. Only when both give NONE does translateKey look up the
 * physical scancode in a US-layout table. The remaining functions each convert one kind of value
 * on its own: modifier and button masks to engine flags, button numbers to enums, wheel deltas to
 * the engine's sign convention, and axis integers to trigger bytes or upward stick values.
 */
#include "tessel/input/sdl/EventTranslationSDL.h"

#include "tessel/events/Event.h"

#include <SDL2/SDL_mouse.h>

#include <algorithm>

namespace tessel::input
{
namespace
{
// Steps forward from first by distance enum positions. The result is only right where the engine's
// KeyboardKey lists a run of keys contiguously and in the same order as SDL; for example offset(A,
// 2) must land on C.
KeyboardKey offset(KeyboardKey first, int32_t distance)
{
    return static_cast<KeyboardKey>(static_cast<int32_t>(first) + distance);
}

// Maps SDL codes that form contiguous runs by their distance from the first member: SDLK_c is
// SDLK_a + 2, so it gives offset(A, 2). Each run is checked on its own, so F1–F12 and F13–F24 only
// need to be contiguous within themselves. Keypad 0 is matched by the switch instead, so it need
// not sit beside KP_1. Anything outside every run gives NONE, which sends translateKey on to the
// scancode.
KeyboardKey keyFromRanges(SDL_Keycode keycode)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return offset(KeyboardKey::A, keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return offset(KeyboardKey::KEY_0, keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return offset(KeyboardKey::F1, keycode - SDLK_F1);
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return offset(KeyboardKey::F13, keycode - SDLK_F13);
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return offset(KeyboardKey::NUMPAD_1, keycode - SDLK_KP_1);
    return KeyboardKey::NONE;
}

// Several SDL codes share one engine key: Return and keypad Enter both give RETURN, and = and +
// both give PLUS. The engine key therefore does not identify a single SDL code. Codes not listed
// fall through to the range checks.
KeyboardKey keyFromCode(SDL_Keycode keycode)
{
    switch (keycode)
    {
    case SDLK_CANCEL:
        return KeyboardKey::CANCEL;
    case SDLK_BACKSPACE:
        return KeyboardKey::BACKSPACE;
    case SDLK_TAB:
        return KeyboardKey::TAB;
    case SDLK_CLEAR:
        return KeyboardKey::CLEAR;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyboardKey::RETURN;
    case SDLK_PAUSE:
        return KeyboardKey::PAUSE;
    case SDLK_CAPSLOCK:
        return KeyboardKey::CAPITAL;
    case SDLK_ESCAPE:
        return KeyboardKey::ESCAPE;
    case SDLK_SPACE:
        return KeyboardKey::SPACE;
    case SDLK_PAGEUP:
        return KeyboardKey::PRIOR;
    case SDLK_PAGEDOWN:
        return KeyboardKey::NEXT;
    case SDLK_END:
        return KeyboardKey::END;
    case SDLK_HOME:
        return KeyboardKey::HOME;
    case SDLK_LEFT:
        return KeyboardKey::LEFT;
    case SDLK_UP:
        return KeyboardKey::UP;
    case SDLK_RIGHT:
        return KeyboardKey::RIGHT;
    case SDLK_DOWN:
        return KeyboardKey::DOWN;
    case SDLK_SELECT:
        return KeyboardKey::SELECT;
    case SDLK_EXECUTE:
        return KeyboardKey::EXECUTE;
    case SDLK_PRINTSCREEN:
        return KeyboardKey::SNAPSHOT;
    case SDLK_INSERT:
        return KeyboardKey::INSERT;
    case SDLK_DELETE:
        return KeyboardKey::DELETE;
    case SDLK_HELP:
        return KeyboardKey::HELP;
    case SDLK_LGUI:
        return KeyboardKey::LWIN;
    case SDLK_RGUI:
        return KeyboardKey::RWIN;
    case SDLK_APPLICATION:
        return KeyboardKey::MENU; // the context-menu key reports as Alt does
    case SDLK_SLEEP:
        return KeyboardKey::SLEEP;
    case SDLK_KP_0:
        return KeyboardKey::NUMPAD_0;
    case SDLK_KP_MULTIPLY:
        return KeyboardKey::MULTIPLY;
    case SDLK_KP_PLUS:
        return KeyboardKey::ADD;
    case SDLK_KP_COMMA:
        return KeyboardKey::SEPARATOR;
    case SDLK_KP_MINUS:
        return KeyboardKey::SUBTRACT;
    case SDLK_KP_PERIOD:
        return KeyboardKey::DECIMAL;
    case SDLK_KP_DIVIDE:
        return KeyboardKey::DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return KeyboardKey::NUMLOCK;
    case SDLK_SCROLLLOCK:
        return KeyboardKey::SCROLL;
    case SDLK_LSHIFT:
        return KeyboardKey::LSHIFT;
    case SDLK_RSHIFT:
        return KeyboardKey::RSHIFT;
    case SDLK_LCTRL:
        return KeyboardKey::LCONTROL;
    case SDLK_RCTRL:
        return KeyboardKey::RCONTROL;
    case SDLK_LALT:
        return KeyboardKey::LMENU;
    case SDLK_RALT:
        return KeyboardKey::RMENU;
    case SDLK_SEMICOLON:
        return KeyboardKey::OEM_1;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return KeyboardKey::PLUS;
    case SDLK_COMMA:
        return KeyboardKey::COMMA;
    case SDLK_MINUS:
        return KeyboardKey::MINUS;
    case SDLK_PERIOD:
        return KeyboardKey::PERIOD;
    case SDLK_SLASH:
        return KeyboardKey::OEM_2;
    case SDLK_BACKQUOTE:
        return KeyboardKey::OEM_3;
    case SDLK_LEFTBRACKET:
        return KeyboardKey::OEM_4;
    case SDLK_BACKSLASH:
        return KeyboardKey::OEM_5;
    case SDLK_RIGHTBRACKET:
        return KeyboardKey::OEM_6;
    case SDLK_QUOTE:
        return KeyboardKey::OEM_7;
    default:
        // Letters, digits, function keys and keypad 1–9 are resolved here rather than case by
        // case.
        return keyFromRanges(keycode);
    }
}

// The keys of the US layout by position, for codes the table above does not know.
KeyboardKey keyFromPosition(SDL_Scancode scancode)
{
    // SDL's digit scancodes run 1 … 9 and then 0, so 1–9 are mapped as a range from KEY_1 and 0 is
    // mapped on its own. Positions with no entry give NONE.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset(KeyboardKey::A, scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(KeyboardKey::KEY_1, scancode - SDL_SCANCODE_1);
    switch (scancode)
    {
    case SDL_SCANCODE_0:
        return KeyboardKey::KEY_0;
    case SDL_SCANCODE_SEMICOLON:
        return KeyboardKey::OEM_1;
    case SDL_SCANCODE_EQUALS:
        return KeyboardKey::PLUS;
    case SDL_SCANCODE_COMMA:
        return KeyboardKey::COMMA;
    case SDL_SCANCODE_MINUS:
        return KeyboardKey::MINUS;
    case SDL_SCANCODE_PERIOD:
        return KeyboardKey::PERIOD;
    case SDL_SCANCODE_SLASH:
        return KeyboardKey::OEM_2;
    case SDL_SCANCODE_GRAVE:
        return KeyboardKey::OEM_3;
    case SDL_SCANCODE_LEFTBRACKET:
        return KeyboardKey::OEM_4;
    case SDL_SCANCODE_BACKSLASH:
        return KeyboardKey::OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return KeyboardKey::OEM_6;
    case SDL_SCANCODE_APOSTROPHE:
        return KeyboardKey::OEM_7;
    // These two positions do not exist on the US layout; they still get their own engine keys, so
    // ISO keyboards report them.
    case SDL_SCANCODE_NONUSHASH:
        return KeyboardKey::OEM_8;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return KeyboardKey::OEM_102;
    default:
        return KeyboardKey::NONE;
    }
}
} // namespace

// A code that maps always wins, so letters follow the active layout. A key whose code is neither
// listed nor in a range, such as a letter of another alphabet, falls back to the letter at its
// position. If neither table knows the key, NONE is returned.
KeyboardKey translateKey(SDL_Keycode keycode, SDL_Scancode scancode)
{
    const KeyboardKey key = keyFromCode(keycode);
    return key != KeyboardKey::NONE ? key : keyFromPosition(scancode);
}

// KMOD_SHIFT, KMOD_ALT and KMOD_CTRL each cover the left and right keys, so either side sets the
// flag. A mask of 0, as key events pass, adds no mouse flags. The X1 and X2 masks are not mapped
// to any flag.
uint32_t translateModifiers(uint16_t keyModifiers, uint32_t mouseButtonMask)
{
    uint32_t modifiers = 0;
    if (keyModifiers & KMOD_SHIFT)
        modifiers |= SHIFT_DOWN;
    if (keyModifiers & KMOD_ALT)
        modifiers |= ALT_DOWN;
    if (keyModifiers & KMOD_CTRL)
        modifiers |= CONTROL_DOWN;
    if (mouseButtonMask & SDL_BUTTON_LMASK)
        modifiers |= LEFT_MOUSE_DOWN;
    if (mouseButtonMask & SDL_BUTTON_RMASK)
        modifiers |= RIGHT_MOUSE_DOWN;
    if (mouseButtonMask & SDL_BUTTON_MMASK)
        modifiers |= MIDDLE_MOUSE_DOWN;
    return modifiers;
}

// Buttons beyond X2 give NONE, which the callers treat as "ignore this event".
MouseButton translateMouseButton(uint8_t button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return MouseButton::LEFT;
    case SDL_BUTTON_RIGHT:
        return MouseButton::RIGHT;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::MIDDLE;
    case SDL_BUTTON_X1:
        return MouseButton::X1;
    case SDL_BUTTON_X2:
        return MouseButton::X2;
    default:
        return MouseButton::NONE;
    }
}

// Worked case: with flipped false, SDL's x = 1 and y = 1 give (-1, 1). With flipped true, sign is
// -1, so the same input gives (1, -1).
Vector2 translateWheel(float x, float y, bool flipped)
{
    const float sign = flipped ? -1.0F : 1.0F;
    // 0.0F - v keeps a zero from turning into -0.
    return {0.0F - sign * x, sign * y};
}

// Any SDL button not listed, including ones added after this switch, gives NONE.
GamepadButton translateGamepadButton(SDL_GameControllerButton button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::BUTTON_A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::BUTTON_B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::BUTTON_X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::BUTTON_Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::BACK;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LEFT_THUMB;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RIGHT_THUMB;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DPAD_RIGHT;
    default:
        return GamepadButton::NONE;
    }
}

// Clamping first sends negative values to 0 and keeps clamped * 255 within int32 (at most
// 8355585). Integer division floors: 32767 gives 255, and 16384 gives 4177920 / 32767 = 127.
uint8_t triggerByte(int32_t axisValue)
{
    const int32_t clamped = std::clamp(axisValue, 0, 32767);
    return static_cast<uint8_t>(clamped * 255 / 32767);
}

// Negation flips SDL's downward y. The clamp only matters at -32768, whose negation 32768 falls
// outside the range and becomes 32767; 32767 becomes -32767.
int32_t stickUpwards(int32_t axisValue)
{
    return std::clamp(-axisValue, -32768, 32767);
}
} // namespace tessel::input
