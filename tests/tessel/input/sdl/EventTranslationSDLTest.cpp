/*
 * Checks the free functions that turn SDL input values into engine values: keys, modifier and
 * mouse-button flags, mouse buttons, wheel motion, controller buttons, and the raw trigger and
 * stick axes. Each test feeds SDL constants straight in and compares the results, with no window
 * or device involved. Key translation takes both the layout-dependent keycode and the physical
 * scancode. The keycode decides whenever it is in the table, and the scancode is the fallback. The
 * axis helpers triggerByte and stickUpwards convert SDL's ranges and signs into those that the
 * shared gamepad rules expect.
 */
#include "tessel/input/sdl/EventTranslationSDL.h"
#include "tessel/events/Event.h"
#include "tessel/events/EventNames.h"

#include <SDL2/SDL_mouse.h>
#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::input;

namespace
{
// One translateKey input: the symbol the layout produced, the physical key position, and the
// engine key that should come out.
struct KeyCase
{
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    KeyboardKey expected;
};

// One row per range and per key whose value is easy to get wrong.
const KeyCase KEY_CASES[] = {
    {SDLK_a, SDL_SCANCODE_A, KeyboardKey::A},
    {SDLK_z, SDL_SCANCODE_Z, KeyboardKey::Z},
    {SDLK_0, SDL_SCANCODE_0, KeyboardKey::KEY_0},
    {SDLK_9, SDL_SCANCODE_9, KeyboardKey::KEY_9},
    {SDLK_F1, SDL_SCANCODE_F1, KeyboardKey::F1},
    {SDLK_F12, SDL_SCANCODE_F12, KeyboardKey::F12},
    {SDLK_F13, SDL_SCANCODE_F13, KeyboardKey::F13},
    {SDLK_F24, SDL_SCANCODE_F24, KeyboardKey::F24},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, KeyboardKey::NUMPAD_0},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, KeyboardKey::NUMPAD_1},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, KeyboardKey::NUMPAD_9},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KeyboardKey::MULTIPLY},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KeyboardKey::ADD},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KeyboardKey::SUBTRACT},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KeyboardKey::DECIMAL},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KeyboardKey::DIVIDE},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyboardKey::RETURN},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyboardKey::RETURN},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyboardKey::SPACE},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyboardKey::ESCAPE},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyboardKey::BACKSPACE},
    {SDLK_TAB, SDL_SCANCODE_TAB, KeyboardKey::TAB},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KeyboardKey::PRIOR},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KeyboardKey::NEXT},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyboardKey::LEFT},
    {SDLK_UP, SDL_SCANCODE_UP, KeyboardKey::UP},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KeyboardKey::RIGHT},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, KeyboardKey::DOWN},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KeyboardKey::SNAPSHOT},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KeyboardKey::CAPITAL},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyboardKey::LSHIFT},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KeyboardKey::RSHIFT},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KeyboardKey::LCONTROL},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyboardKey::RCONTROL},
    {SDLK_LALT, SDL_SCANCODE_LALT, KeyboardKey::LMENU},
    {SDLK_RALT, SDL_SCANCODE_RALT, KeyboardKey::RMENU},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, KeyboardKey::LWIN},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KeyboardKey::MENU},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KeyboardKey::NUMLOCK},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, KeyboardKey::SCROLL},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KeyboardKey::OEM_1},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KeyboardKey::PLUS},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, KeyboardKey::COMMA},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KeyboardKey::MINUS},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, KeyboardKey::PERIOD},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, KeyboardKey::OEM_2},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KeyboardKey::OEM_3},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KeyboardKey::OEM_4},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KeyboardKey::OEM_5},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KeyboardKey::OEM_6},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KeyboardKey::OEM_7},
    // A letter follows the layout: the key at US "Q" typed as "a" on AZERTY reports A.
    {SDLK_a, SDL_SCANCODE_Q, KeyboardKey::A},
    // Codes outside the table fall back to the key's position: a Cyrillic letter, a German "ß".
    {0x0444, SDL_SCANCODE_A, KeyboardKey::A},
    {0x00DF, SDL_SCANCODE_MINUS, KeyboardKey::MINUS},
    {0x003C, SDL_SCANCODE_NONUSBACKSLASH, KeyboardKey::OEM_102},
    // Keys the engine has no code for.
    {SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, KeyboardKey::NONE},
    {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KeyboardKey::NONE},
};
} // namespace

TEST(EventTranslationSDL, KeysMapOntoTheEngineCodes)
{
    // On failure the keycode is printed in hex and the expected key by name, so the failing row
    // can be found.
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(translateKey(c.keycode, c.scancode), c.expected)
            << "keycode 0x" << std::hex << c.keycode << " expected " << keyboardKeyName(c.expected);
}

// Engine codes for letters, digits and function keys form consecutive runs. A to Z are 49 to 74,
// KEY_0 to KEY_9 are 39 to 48, and F1 to F24 are 95 to 118. SDL_SCANCODE_UNKNOWN forces the result
// to come from the keycode alone.
TEST(EventTranslationSDL, EveryLetterDigitAndFunctionKeyHasItsOwnCode)
{
    // SDLK_a + i works because SDL's lowercase letter keycodes are their consecutive characters.
    // The same holds for SDLK_0 + i below.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(static_cast<int>(translateKey(SDLK_a + i, SDL_SCANCODE_UNKNOWN)), 49 + i);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(static_cast<int>(translateKey(SDLK_0 + i, SDL_SCANCODE_UNKNOWN)), 39 + i);
    // The function keys are listed one by one because SDL's keycodes from F13 on do not continue
    // from F12.
    const SDL_Keycode functionKeys[] = {SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,
                                        SDLK_F7,  SDLK_F8,  SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12,
                                        SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16, SDLK_F17, SDLK_F18,
                                        SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(static_cast<int>(translateKey(functionKeys[i], SDL_SCANCODE_UNKNOWN)), 95 + i);
}

// translateModifiers merges SDL keyboard modifier flags (first argument) and an SDL mouse button
// mask (second) into one set of engine flags.
TEST(EventTranslationSDL, ModifiersAndMouseButtonFlags)
{
    EXPECT_EQ(translateModifiers(KMOD_NONE, 0), 0U);
    EXPECT_EQ(translateModifiers(KMOD_LSHIFT, 0), SHIFT_DOWN);
    // The left and right variants of a modifier set the same engine flag.
    EXPECT_EQ(translateModifiers(KMOD_RSHIFT | KMOD_RCTRL, 0), SHIFT_DOWN | CONTROL_DOWN);
    EXPECT_EQ(translateModifiers(KMOD_LALT, 0), ALT_DOWN);
    // Lock keys and the Windows key are no modifiers of the engine.
    EXPECT_EQ(translateModifiers(KMOD_CAPS | KMOD_NUM | KMOD_GUI, 0), 0U);
    EXPECT_EQ(translateModifiers(0, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK),
              LEFT_MOUSE_DOWN | MIDDLE_MOUSE_DOWN);
    // X1 has no engine flag, so only the right button survives.
    EXPECT_EQ(translateModifiers(0, SDL_BUTTON_RMASK | SDL_BUTTON_X1MASK), RIGHT_MOUSE_DOWN);
}

TEST(EventTranslationSDL, MouseButtonsIncludingExtraButtons)
{
    EXPECT_EQ(translateMouseButton(SDL_BUTTON_LEFT), MouseButton::LEFT);
    EXPECT_EQ(translateMouseButton(SDL_BUTTON_MIDDLE), MouseButton::MIDDLE);
    EXPECT_EQ(translateMouseButton(SDL_BUTTON_RIGHT), MouseButton::RIGHT);
    EXPECT_EQ(translateMouseButton(SDL_BUTTON_X1), MouseButton::X1);
    EXPECT_EQ(translateMouseButton(SDL_BUTTON_X2), MouseButton::X2);
    // SDL numbers its buttons from 1 to 5, so 0 and 6 fall outside and give NONE.
    EXPECT_EQ(translateMouseButton(0), MouseButton::NONE);
    EXPECT_EQ(translateMouseButton(6), MouseButton::NONE);
}

// translateWheel takes SDL's x and y wheel motion and whether SDL marked the direction as flipped,
// and returns the engine scroll vector.
TEST(EventTranslationSDL, WheelNotchesHaveTheEngineSigns)
{
    struct WheelCase
    {
        float x, y;
        bool flipped;
        Vector2 expected;
    };
    // Unflipped, y is kept and x is negated, so 1 gives -1 and -2 gives 2. Flipped, both signs are
    // inverted relative to that, so -1 in y gives 1 and 1 in x stays 1. Fractions pass through
    // scaled the same way.
    const WheelCase cases[] = {
        {0.0F, 1.0F, false, {0.0F, 1.0F}},   // away from the user
        {0.0F, -1.0F, false, {0.0F, -1.0F}}, // towards the user
        {1.0F, 0.0F, false, {-1.0F, 0.0F}},  // tilted right
        {-2.0F, 0.0F, false, {2.0F, 0.0F}},  // two notches left
        {0.0F, -1.0F, true, {0.0F, 1.0F}},   // natural scrolling reports away as -1
        {1.0F, 0.0F, true, {1.0F, 0.0F}},
        {0.0F, 0.5F, false, {0.0F, 0.5F}}, // smooth wheels give fractions
    };
    for (const WheelCase& c : cases)
    {
        const Vector2 scroll = translateWheel(c.x, c.y, c.flipped);
        EXPECT_FLOAT_EQ(scroll.x, c.expected.x) << c.x << "," << c.y << " flipped " << c.flipped;
        EXPECT_FLOAT_EQ(scroll.y, c.expected.y) << c.x << "," << c.y << " flipped " << c.flipped;
    }
}

TEST(EventTranslationSDL, ControllerButtonsAndRawAxes)
{
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_A), GamepadButton::BUTTON_A);
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_Y), GamepadButton::BUTTON_Y);
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_LEFTSTICK), GamepadButton::LEFT_THUMB);
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), GamepadButton::RIGHT_SHOULDER);
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), GamepadButton::DPAD_LEFT);
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_BACK), GamepadButton::BACK);
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_GUIDE), GamepadButton::NONE);
    EXPECT_EQ(translateGamepadButton(SDL_CONTROLLER_BUTTON_PADDLE1), GamepadButton::NONE);

    // triggerByte maps SDL's trigger axis from 0..32767 onto 0..255. Negative input clamps to 0.
    EXPECT_EQ(triggerByte(0), 0);
    EXPECT_EQ(triggerByte(32767), 255);
    EXPECT_EQ(triggerByte(-5), 0);
    // stickUpwards inverts SDL's Y axis so that up is positive. -32768 yields 32767, not 32768,
    // and 32767 yields -32767.
    EXPECT_EQ(stickUpwards(-32768), 32767); // fully up
    EXPECT_EQ(stickUpwards(32767), -32767); // fully down
    EXPECT_EQ(stickUpwards(0), 0);
}
