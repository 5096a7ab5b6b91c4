#include "tessel/input/VirtualKeyTranslation.h"

#include <array>

namespace tessel::input
{
namespace
{
// Runs of consecutive virtual-key codes that map to consecutive keys.
struct KeyRun
{
    uint32_t firstCode;
    uint32_t lastCode;
    int32_t firstKey;
};

constexpr std::array<KeyRun, 19> KEY_RUNS{{
    {0x03, 0x03, 1},   // CANCEL
    {0x08, 0x09, 2},   // BACKSPACE, TAB
    {0x0C, 0x0D, 4},   // CLEAR, RETURN
    {0x10, 0x14, 6},   // SHIFT ... CAPITAL
    {0x1B, 0x1B, 18},  // ESCAPE
    {0x20, 0x2F, 23},  // SPACE ... HELP
    {0x30, 0x39, 39},  // KEY_0 ... KEY_9
    {0x41, 0x5A, 49},  // A ... Z
    {0x5B, 0x5C, 75},  // LWIN, RWIN
    {0x5D, 0x5D, 8},   // the context-menu key reports MENU, as Alt does
    {0x5F, 0x5F, 78},  // SLEEP
    {0x60, 0x69, 79},  // NUMPAD_0 ... NUMPAD_9
    {0x6A, 0x6F, 89},  // MULTIPLY ... DIVIDE
    {0x70, 0x87, 95},  // F1 ... F24
    {0x90, 0x91, 119}, // NUMLOCK, SCROLL
    {0xA0, 0xA5, 121}, // LSHIFT ... RMENU
    {0xBA, 0xC0, 127}, // OEM_1 ... OEM_3
    {0xDB, 0xDF, 134}, // OEM_4 ... OEM_8
    {0xE1, 0xE2, 139}, // OEM_AX, OEM_102
}};
} // namespace

KeyboardKey translateVirtualKey(uint32_t virtualKey)
{
    for (const KeyRun& run : KEY_RUNS)
        if (virtualKey >= run.firstCode && virtualKey <= run.lastCode)
            return static_cast<KeyboardKey>(run.firstKey + static_cast<int32_t>(virtualKey - run.firstCode));
    return KeyboardKey::NONE;
}
} // namespace tessel::input
