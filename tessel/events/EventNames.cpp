/*
 * Maps key, mouse-button and gamepad-button codes to and from their names through one string table
 * per enumeration, indexed by the code's value. nameOf reads a table entry after a bounds check.
 * codeOf walks a table looking for an exact match, so a lookup by name takes time linear in the
 * table's size.
 */
#include "tessel/events/EventNames.h"

#include <array>
#include <cstdint>

namespace tessel
{
namespace
{
// In the order of the enumerations, so a code is its name's index.
constexpr std::array<const char*, static_cast<std::size_t>(KeyboardKey::KEY_COUNT)> KEY_NAMES = {
    "NONE",     "CANCEL",   "BACKSPACE", "TAB",       "CLEAR",      "RETURN",   "SHIFT",      "CONTROL",
    "MENU",     "PAUSE",    "CAPITAL",   "KANA",      "IME_ON",     "JUNJA",    "FINAL",      "HANJA",
    "KANJI",    "IME_OFF",  "ESCAPE",    "CONVERT",   "NONCONVERT", "ACCEPT",   "MODECHANGE", "SPACE",
    "PRIOR",    "NEXT",     "END",       "HOME",      "LEFT",       "UP",       "RIGHT",      "DOWN",
    "SELECT",   "PRINT",    "EXECUTE",   "SNAPSHOT",  "INSERT",     "DELETE",   "HELP",       "KEY_0",
    "KEY_1",    "KEY_2",    "KEY_3",     "KEY_4",     "KEY_5",      "KEY_6",    "KEY_7",      "KEY_8",
    "KEY_9",    "A",        "B",         "C",         "D",          "E",        "F",          "G",
    "H",        "I",        "J",         "K",         "L",          "M",        "N",          "O",
    "P",        "Q",        "R",         "S",         "T",          "U",        "V",          "W",
    "X",        "Y",        "Z",         "LWIN",      "RWIN",       "APPS",     "SLEEP",      "NUMPAD_0",
    "NUMPAD_1", "NUMPAD_2", "NUMPAD_3",  "NUMPAD_4",  "NUMPAD_5",   "NUMPAD_6", "NUMPAD_7",   "NUMPAD_8",
    "NUMPAD_9", "MULTIPLY", "ADD",       "SEPARATOR", "SUBTRACT",   "DECIMAL",  "DIVIDE",     "F1",
    "F2",       "F3",       "F4",        "F5",        "F6",         "F7",       "F8",         "F9",
    "F10",      "F11",      "F12",       "F13",       "F14",        "F15",      "F16",        "F17",
    "F18",      "F19",      "F20",       "F21",       "F22",        "F23",      "F24",        "NUMLOCK",
    "SCROLL",   "LSHIFT",   "RSHIFT",    "LCONTROL",  "RCONTROL",   "LMENU",    "RMENU",      "OEM_1",
    "PLUS",     "COMMA",    "MINUS",     "PERIOD",    "OEM_2",      "OEM_3",    "OEM_4",      "OEM_5",
    "OEM_6",    "OEM_7",    "OEM_8",     "OEM_AX",    "OEM_102",    "ATTN",     "CRSEL",      "EXSEL",
    "EREOF",    "PLAY",     "ZOOM",      "PA1",       "OEM_CLEAR",
};

// Each table is sized by its enumeration's COUNT, so listing more names than codes fails to
// compile, and listing fewer leaves null pointers at the end.
constexpr std::array<const char*, static_cast<std::size_t>(MouseButton::COUNT)> MOUSE_BUTTON_NAMES = {
    "NONE", "LEFT", "RIGHT", "MIDDLE", "X1", "X2",
};

// The stick directions follow OTHER_BUTTON here at codes 18 to 25, matching GamepadButton entry
// for entry.
constexpr std::array<const char*, static_cast<std::size_t>(GamepadButton::COUNT)> GAMEPAD_BUTTON_NAMES = {
    "NONE",           "DPAD_LEFT",        "DPAD_RIGHT",       "DPAD_UP",
    "DPAD_DOWN",      "BUTTON_A",         "BUTTON_B",         "BUTTON_X",
    "BUTTON_Y",       "LEFT_SHOULDER",    "LEFT_TRIGGER",     "RIGHT_SHOULDER",
    "RIGHT_TRIGGER",  "LEFT_THUMB",       "RIGHT_THUMB",      "START",
    "BACK",           "OTHER_BUTTON",     "LEFT_STICK_LEFT",  "LEFT_STICK_RIGHT",
    "LEFT_STICK_UP",  "LEFT_STICK_DOWN",  "RIGHT_STICK_LEFT", "RIGHT_STICK_RIGHT",
    "RIGHT_STICK_UP", "RIGHT_STICK_DOWN",
};

// The code passes through int64_t so that a negative value fails the bounds check instead of
// wrapping to a huge index; any value outside the table, KEY_COUNT included, gives an empty
// string, not null.
template <typename Code, typename Names> const char* nameOf(Code code, const Names& names)
{
    const auto index = static_cast<int64_t>(code);
    return index >= 0 && static_cast<std::size_t>(index) < names.size()
               ? names[static_cast<std::size_t>(index)]
               : "";
}

// Returns the first index whose name equals the text exactly, as the matching code: "SPACE" gives
// KeyboardKey::SPACE (23), while "space" gives no value.
template <typename Code, typename Names>
std::optional<Code> codeOf(const std::string& name, const Names& names)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i])
            return static_cast<Code>(i);
    return std::nullopt;
}
} // namespace

// Example: KeyboardKey::A has value 49 and reads entry 49 of the table, "A".
const char* keyboardKeyName(KeyboardKey key)
{
    return nameOf(key, KEY_NAMES);
}

// Each lookup searches only its own table, so "LEFT" finds a keyboard key here and a mouse button
// in mouseButtonFromName.
std::optional<KeyboardKey> keyboardKeyFromName(const std::string& name)
{
    return codeOf<KeyboardKey>(name, KEY_NAMES);
}

const char* mouseButtonName(MouseButton button)
{
    return nameOf(button, MOUSE_BUTTON_NAMES);
}

std::optional<MouseButton> mouseButtonFromName(const std::string& name)
{
    return codeOf<MouseButton>(name, MOUSE_BUTTON_NAMES);
}

const char* gamepadButtonName(GamepadButton button)
{
    return nameOf(button, GAMEPAD_BUTTON_NAMES);
}

std::optional<GamepadButton> gamepadButtonFromName(const std::string& name)
{
    return codeOf<GamepadButton>(name, GAMEPAD_BUTTON_NAMES);
}
} // namespace tessel
