/*
 * Covers the shared gamepad rules and one SDL controller that applies them. triggerChange and
 * stickChange decide whether a raw trigger byte or stick value counts as pressed, and which value
 * it carries. GamepadSDL is then driven without a device through handleAxis and handleButton. Its
 * reports queue in the engine's event dispatcher, and the fixture's handler collects them when
 * deliver() dispatches. Between calls, GamepadSDL keeps each button's last state, so repeated or
 * unchanged input produces no new report.
 */
#include "support/EngineFixture.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/events/EventHandler.h"
#include "tessel/input/GamepadValues.h"
#include "tessel/input/sdl/GamepadSDL.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;
using namespace tessel::input;

// A trigger byte from 0 to 255 counts as pressed above 30, and its value is byte / 255.
TEST(GamepadValues, TriggersArePressedAboveThirty)
{
    EXPECT_FALSE(triggerChange(GamepadButton::LEFT_TRIGGER, 30).pressed);
    EXPECT_TRUE(triggerChange(GamepadButton::LEFT_TRIGGER, 31).pressed);
    EXPECT_FLOAT_EQ(triggerChange(GamepadButton::RIGHT_TRIGGER, 255).value, 1.0F);
    EXPECT_FLOAT_EQ(triggerChange(GamepadButton::RIGHT_TRIGGER, 0).value, 0.0F);
    EXPECT_EQ(triggerChange(GamepadButton::RIGHT_TRIGGER, 0).button, GamepadButton::RIGHT_TRIGGER);
}

// stickChange takes the buttons for the negative and positive sides plus the previous and new raw
// value, and returns an optional ButtonChange.
TEST(GamepadValues, SticksArePressedBeyondTheThresholdOnEitherSide)
{
    const auto L = GamepadButton::LEFT_STICK_LEFT;
    const auto R = GamepadButton::LEFT_STICK_RIGHT;
    struct StickCase
    {
        int32_t previous;
        int32_t value;
        ButtonChange expected;
    };
    // A magnitude of 8690 presses and 8689 does not. The positive side divides by 32767 and the
    // negative side by 32768, so each extreme gives exactly 1.0.
    const StickCase cases[] = {
        {0, 8689, {R, false, 8689.0F / 32767.0F}},
        {0, 8690, {R, true, 8690.0F / 32767.0F}},
        {0, 32767, {R, true, 1.0F}},
        {0, -8689, {L, false, 8689.0F / 32768.0F}},
        {0, -8690, {L, true, 8690.0F / 32768.0F}},
        {0, -32768, {L, true, 1.0F}},
        // A jump across zero reports only the new side.
        {20000, -20000, {L, true, 20000.0F / 32768.0F}},
        {-20000, 20000, {R, true, 20000.0F / 32767.0F}},
        // Back to exactly zero releases the side the stick was on.
        {20000, 0, {R, false, 0.0F}},
        {-20000, 0, {L, false, 0.0F}},
    };
    for (const StickCase& c : cases)
    {
        const auto change = stickChange(L, R, c.previous, c.value);
        ASSERT_TRUE(change.has_value()) << c.previous << " -> " << c.value;
        EXPECT_EQ(change->button, c.expected.button) << c.previous << " -> " << c.value;
        EXPECT_EQ(change->pressed, c.expected.pressed) << c.previous << " -> " << c.value;
        EXPECT_FLOAT_EQ(change->value, c.expected.value) << c.previous << " -> " << c.value;
    }
    // An unchanged value gives no change at all.
    EXPECT_FALSE(stickChange(L, R, 1234, 1234).has_value());
}

namespace
{
// A controller without a device: SDL events are fed in directly.
class GamepadSDLTest : public testing_support::EngineFixture
{
protected:
    // The handler records every gamepad event as a ButtonChange and returns true to mark it
    // handled.
    void SetUp() override
    {
        EngineFixture::SetUp();
        handler->gamepadHandler = [this](const std::shared_ptr<GamepadEvent>& event, const Sender&)
        {
            reports.push_back({event->button, event->pressed, event->value});
            return true;
        };
        // Registering happens after EngineFixture::SetUp, which must come first so that the engine
        // and its dispatcher exist.
        theEngine().getEventDispatcher()->addEventHandler(handler);
    }

    void TearDown() override
    {
        // The handler is removed before the engine is torn down, so that its lambda capturing this
        // cannot be called afterwards.
        theEngine().getEventDispatcher()->removeEventHandler(handler);
        EngineFixture::TearDown();
    }

    std::vector<ButtonChange> deliver()
    {
        reports.clear();
        // Events queued by handleAxis or handleButton reach the handler only here. Reports from
        // earlier steps are cleared first.
        theEngine().getEventDispatcher()->dispatchEvents();
        return reports;
    }

    std::shared_ptr<EventHandler> handler = std::make_shared<EventHandler>();
    std::vector<ButtonChange> reports;
    // Index 0 with a null controller means no SDL device is ever queried.
    std::shared_ptr<GamepadSDL> gamepad = std::make_shared<GamepadSDL>(0, nullptr);
};
} // namespace

TEST_F(GamepadSDLTest, StickUpIsPositiveAndAJumpReportsOnlyTheNewSide)
{
    // -32768 goes through stickUpwards to 32767, so LEFT_STICK_UP is pressed with value 1.
    gamepad->handleAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // SDL: up is negative
    auto reports = deliver();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], (ButtonChange{GamepadButton::LEFT_STICK_UP, true, 1.0F}));

    // Up becomes -20000, which jumps across zero, so only LEFT_STICK_DOWN is reported.
    gamepad->handleAxis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
    reports = deliver();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].button, GamepadButton::LEFT_STICK_DOWN);
    // The up direction keeps its last report until the stick is up or centred again.
    EXPECT_TRUE(gamepad->getButtonState(GamepadButton::LEFT_STICK_UP).pressed);

    // The same raw value again produces no change and no event.
    gamepad->handleAxis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
    EXPECT_TRUE(deliver().empty());
}

TEST_F(GamepadSDLTest, TriggersReportOnlyWhenTheirByteChanges)
{
    // 32767 becomes byte 255, so the trigger is pressed with value 1.
    gamepad->handleAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    auto reports = deliver();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], (ButtonChange{GamepadButton::RIGHT_TRIGGER, true, 1.0F}));
    gamepad->handleAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32700); // still byte 254
    reports = deliver();
    ASSERT_EQ(reports.size(), 1U);
    // Reports depend on the byte, not the raw axis, so a raw change that keeps the byte at 254
    // stays silent.
    gamepad->handleAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32710); // byte 254 again
    EXPECT_TRUE(deliver().empty());
}

TEST_F(GamepadSDLTest, ButtonsReportPressAndReleaseOnceAndUnknownButtonsNothing)
{
    // The second press of A matches the stored state and is dropped. GUIDE translates to NONE and
    // is dropped, so only one press and one release remain.
    gamepad->handleButton(SDL_CONTROLLER_BUTTON_A, true);
    gamepad->handleButton(SDL_CONTROLLER_BUTTON_A, true);
    gamepad->handleButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
    gamepad->handleButton(SDL_CONTROLLER_BUTTON_A, false);
    const auto reports = deliver();
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0], (ButtonChange{GamepadButton::BUTTON_A, true, 1.0F}));
    EXPECT_EQ(reports[1], (ButtonChange{GamepadButton::BUTTON_A, false, 0.0F}));
}
