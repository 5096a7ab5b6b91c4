/*
 * Checks translateVirtualKey, which turns a numeric virtual-key code into an engine KeyboardKey.
 * Known codes give their key, and every other code, including one above a byte, gives NONE.
 */
#include "tessel/input/VirtualKeyTranslation.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::input;

TEST(VirtualKeyTranslation, EachRunStartsAndEndsOnItsKeys)
{
    // Each row sits at the first or last code of a run of consecutive codes that translate, so a
    // run that starts or ends one code off fails here. 0x12 and 0x5D both expect MENU, so two
    // codes can share one engine key.
    const std::pair<uint32_t, KeyboardKey> table[] = {
        {0x03, KeyboardKey::CANCEL}, {0x08, KeyboardKey::BACKSPACE}, {0x0D, KeyboardKey::RETURN},
        {0x10, KeyboardKey::SHIFT},  {0x12, KeyboardKey::MENU},      {0x14, KeyboardKey::CAPITAL},
        {0x1B, KeyboardKey::ESCAPE}, {0x20, KeyboardKey::SPACE},     {0x2E, KeyboardKey::DELETE},
        {0x2F, KeyboardKey::HELP},   {0x30, KeyboardKey::KEY_0},     {0x39, KeyboardKey::KEY_9},
        {0x41, KeyboardKey::A},      {0x5A, KeyboardKey::Z},         {0x5B, KeyboardKey::LWIN},
        {0x5D, KeyboardKey::MENU},   {0x5F, KeyboardKey::SLEEP},     {0x60, KeyboardKey::NUMPAD_0},
        {0x6F, KeyboardKey::DIVIDE}, {0x70, KeyboardKey::F1},        {0x87, KeyboardKey::F24},
        {0x91, KeyboardKey::SCROLL}, {0xA0, KeyboardKey::LSHIFT},    {0xA5, KeyboardKey::RMENU},
        {0xBA, KeyboardKey::OEM_1},  {0xC0, KeyboardKey::OEM_3},     {0xDB, KeyboardKey::OEM_4},
        {0xDF, KeyboardKey::OEM_8},  {0xE1, KeyboardKey::OEM_AX},    {0xE2, KeyboardKey::OEM_102},
    };
    for (const auto& [code, key] : table)
        EXPECT_EQ(translateVirtualKey(code), key) << std::hex << code;
}

TEST(VirtualKeyTranslation, CodesWithoutAKeyGiveNone)
{
    // Each value lies in a gap between runs, at either end of the byte range, or past it
    // (0x10000).
    for (const uint32_t code : {0x00U, 0x01U, 0x02U, 0x0AU, 0x15U, 0x1CU, 0x3AU, 0x40U, 0x5EU, 0x88U, 0x92U,
                                0xA6U, 0xB9U, 0xC1U, 0xDAU, 0xE0U, 0xE3U, 0xFFU, 0x10000U})
        EXPECT_EQ(translateVirtualKey(code), KeyboardKey::NONE) << std::hex << code;
}
