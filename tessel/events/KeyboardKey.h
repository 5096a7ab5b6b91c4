#pragma once

#include <cstdint>

namespace tessel
{
// Keys in the order of the Windows virtual-key codes; KEY_COUNT is the size of the key-state table.
enum class KeyboardKey : int32_t
{
    NONE = 0,
    CANCEL,
    BACKSPACE,
    TAB,
    CLEAR,
    RETURN,
    SHIFT,
    CONTROL,
    MENU, // the Alt key (and the context-menu key)
    PAUSE,
    CAPITAL,
    KANA, // 11 ... 17 are never produced
    IME_ON,
    JUNJA,
    FINAL,
    HANJA,
    KANJI,
    IME_OFF,
    ESCAPE,  // 18
    CONVERT, // 19 ... 22 are never produced
    NONCONVERT,
    ACCEPT,
    MODECHANGE,
    SPACE, // 23
    PRIOR,
    NEXT,
    END,
    HOME,
    LEFT,
    UP,
    RIGHT,
    DOWN,
    SELECT,
    PRINT,
    EXECUTE,
    SNAPSHOT,
    INSERT,
    DELETE, // platform code that sees windows.h must #undef DELETE
    HELP,
    KEY_0, // 39
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    A, // 49
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LWIN, // 75
    RWIN,
    APPS, // 77, never produced
    SLEEP,
    NUMPAD_0, // 79
    NUMPAD_1,
    NUMPAD_2,
    NUMPAD_3,
    NUMPAD_4,
    NUMPAD_5,
    NUMPAD_6,
    NUMPAD_7,
    NUMPAD_8,
    NUMPAD_9,
    MULTIPLY, // 89
    ADD,
    SEPARATOR,
    SUBTRACT,
    DECIMAL,
    DIVIDE,
    F1, // 95
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    F21,
    F22,
    F23,
    F24,
    NUMLOCK, // 119
    SCROLL,
    LSHIFT, // 121
    RSHIFT,
    LCONTROL,
    RCONTROL,
    LMENU,
    RMENU,
    OEM_1, // 127
    PLUS,
    COMMA,
    MINUS,
    PERIOD,
    OEM_2,
    OEM_3,
    OEM_4, // 134
    OEM_5,
    OEM_6,
    OEM_7,
    OEM_8,
    OEM_AX, // 139
    OEM_102,
    ATTN, // 141 ... 148 are never produced
    CRSEL,
    EXSEL,
    EREOF,
    PLAY,
    ZOOM,
    PA1,
    OEM_CLEAR,
    KEY_COUNT // 149
};

static_assert(static_cast<int>(KeyboardKey::KEY_COUNT) == 149, "the key-state table has 149 entries");
} // namespace tessel
