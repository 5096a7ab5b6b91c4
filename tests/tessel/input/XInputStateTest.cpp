/*
 * Checks translateXInputState, which compares two controller snapshots and returns the
 * ButtonChange list between them. The tests build both snapshots with packet(), set buttons,
 * triggers or sticks by hand, and compare the whole returned vector. That vector holds the change
 * order as well as the changes. Changes are reported only when the current packet number is above
 * the previous one.
 */
#include "tessel/input/XInputState.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;
using namespace tessel::input;

namespace
{
// Builds a state that differs from a default XInputState only in its packet number.
XInputState packet(uint32_t number)
{
    XInputState state;
    state.packetNumber = number;
    return state;
}
} // namespace

TEST(XInputState, AnUnchangedPacketNumberReportsNothing)
{
    XInputState previous = packet(7);
    XInputState current = packet(7);
    current.buttons = 0x1000;
    EXPECT_TRUE(translateXInputState(previous, current).empty());
    // A number that went backwards is treated like an unchanged one, even though the buttons
    // differ.
    current.packetNumber = 6;
    EXPECT_TRUE(translateXInputState(previous, current).empty());
    // A controller's first state only counts once its packet number has moved past 0.
    EXPECT_TRUE(translateXInputState(XInputState{}, packet(0)).empty());
}

TEST(XInputState, DigitalButtonsAreReportedInBitOrderWhenTheyChange)
{
    XInputState previous = packet(1);
    previous.buttons = 0x0010; // START held, then released
    XInputState current = packet(2);
    // Bits are compared from lowest to highest. DPAD_UP (0x0001) comes first, then the release of
    // START (0x0010), then RIGHT_SHOULDER (0x0200), then A to Y (0x1000 to 0x8000). A press
    // carries 1 and a release carries 0.
    current.buttons = 0xF000 | 0x0200 | 0x0001;
    const std::vector<ButtonChange> expected = {
        {GamepadButton::DPAD_UP, true, 1.0F},        {GamepadButton::START, false, 0.0F},
        {GamepadButton::RIGHT_SHOULDER, true, 1.0F}, {GamepadButton::BUTTON_A, true, 1.0F},
        {GamepadButton::BUTTON_B, true, 1.0F},       {GamepadButton::BUTTON_X, true, 1.0F},
        {GamepadButton::BUTTON_Y, true, 1.0F},
    };
    EXPECT_EQ(translateXInputState(previous, current), expected);
}

TEST(XInputState, EveryButtonBitHasItsButton)
{
    const std::vector<std::pair<uint16_t, GamepadButton>> table = {
        {0x0001, GamepadButton::DPAD_UP},       {0x0002, GamepadButton::DPAD_DOWN},
        {0x0004, GamepadButton::DPAD_LEFT},     {0x0008, GamepadButton::DPAD_RIGHT},
        {0x0010, GamepadButton::START},         {0x0020, GamepadButton::BACK},
        {0x0040, GamepadButton::LEFT_THUMB},    {0x0080, GamepadButton::RIGHT_THUMB},
        {0x0100, GamepadButton::LEFT_SHOULDER}, {0x0200, GamepadButton::RIGHT_SHOULDER},
        {0x1000, GamepadButton::BUTTON_A},      {0x2000, GamepadButton::BUTTON_B},
        {0x4000, GamepadButton::BUTTON_X},      {0x8000, GamepadButton::BUTTON_Y},
    };
    for (const auto& [bit, button] : table)
    {
        XInputState current = packet(1);
        current.buttons = bit;
        // packet(0) has no buttons down, so setting one bit must give exactly one change, naming
        // that bit's button.
        const auto changes = translateXInputState(packet(0), current);
        ASSERT_EQ(changes.size(), 1U) << bit;
        EXPECT_EQ(changes[0].button, button) << bit;
    }
    // Bits 0x0400 and 0x0800 mean nothing.
    XInputState unused = packet(1);
    // Setting both bits gives no change at all.
    unused.buttons = 0x0C00;
    EXPECT_TRUE(translateXInputState(packet(0), unused).empty());
}

TEST(XInputState, TriggersAndSticksFollowTheSharedRules)
{
    XInputState previous = packet(1);
    // Expected results traced. leftTrigger 31 is pressed, being above 30, with value 31/255.
    // rightTrigger stays at 0 and reports nothing. thumbLX goes from 20000 to -9000, which reports
    // only LEFT_STICK_LEFT, scaled by 32768 on the negative side. thumbLY 8689 is reported but one
    // short of pressed. thumbRY going from -12000 to 0 releases RIGHT_STICK_DOWN with 0.
    previous.thumbLX = 20000;  // jumps across 0 to the left
    previous.thumbRY = -12000; // returns to rest
    XInputState current = packet(2);
    current.leftTrigger = 31;
    current.rightTrigger = 0;
    current.thumbLX = -9000;
    current.thumbLY = 8689;
    current.thumbRY = 0;
    // The triggers come before the left stick's X and Y, and the right stick comes last.
    const std::vector<ButtonChange> expected = {
        {GamepadButton::LEFT_TRIGGER, true, 31.0F / 255.0F},
        {GamepadButton::LEFT_STICK_LEFT, true, 9000.0F / 32768.0F},
        {GamepadButton::LEFT_STICK_UP, false, 8689.0F / 32767.0F},
        {GamepadButton::RIGHT_STICK_DOWN, false, 0.0F},
    };
    EXPECT_EQ(translateXInputState(previous, current), expected);
}
