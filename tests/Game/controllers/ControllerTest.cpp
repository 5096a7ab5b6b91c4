/*
 * Drives the game's controllers with synthetic keyboard, gamepad, touch and mouse events sent
 * through the engine's event dispatcher, and with updates at a fixed 60 Hz step. A controller
 * receives an event only if it already exists when the event is delivered. The assertions read its
 * public fields: pressed, justPressed, pressCount, the timers and doubleTapped. Timing cases are
 * written in seconds and turned into whole steps.
 */
#include "controllers/GamepadController.h"
#include "controllers/KeyboardController.h"
#include "controllers/MouseController.h"
#include "controllers/TouchController.h"
#include "support/EngineFixture.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/input/Gamepad.h"

#include <gtest/gtest.h>

using namespace Grimvale;
using tessel::GamepadButton;
using tessel::KeyboardKey;

namespace
{
constexpr float STEP = 1.0F / 60.0F;

class ControllerTest : public testing_support::EngineFixture
{
protected:
    static void deliver(const std::shared_ptr<tessel::Event>& event)
    {
        // Flushed right away so the controllers have handled the event by the time the helper
        // returns.
        tessel::theEngine().getEventDispatcher()->dispatchEvent(event, nullptr);
        tessel::theEngine().getEventDispatcher()->dispatchEvents();
    }

    static void key(tessel::EventType type, KeyboardKey code)
    {
        auto event = std::make_shared<tessel::KeyboardEvent>();
        event->type = type;
        event->key = code;
        deliver(event);
    }

    static void pad(const std::shared_ptr<tessel::input::Gamepad>& gamepad, GamepadButton button,
                    bool pressed)
    {
        auto event = std::make_shared<tessel::GamepadEvent>();
        event->type = tessel::GAMEPAD_BUTTON;
        event->gamepad = gamepad;
        event->button = button;
        event->pressed = pressed;
        deliver(event);
    }

    static void touch(tessel::EventType type, uint64_t id)
    {
        auto event = std::make_shared<tessel::TouchEvent>();
        event->type = type;
        event->touchId = id;
        deliver(event);
    }

    static void steps(GameController& controller, float seconds)
    {
        // Rounds to the nearest whole step, so 0.2 s is 12 steps and 0.28 s is 17; plain
        // truncation could lose a step to float error, since 0.1 × 60 may fall just below 6.
        const int count = static_cast<int>(seconds / STEP + 0.5F);
        for (int i = 0; i < count; ++i)
            controller.update(STEP);
    }
};
} // namespace

TEST_F(ControllerTest, PressWithoutAJumpIsGivenUpAfterTheBufferTime)
{
    auto controller = KeyboardController::create(KeyboardKey::SPACE, {});
    // The controller is created before the press so that it receives the event.
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    EXPECT_TRUE(controller->pressed);
    EXPECT_TRUE(controller->justPressed);
    controller->update(STEP);
    EXPECT_FALSE(controller->justPressed);

    // 13 steps after the press in all, about 0.22 s.
    steps(*controller, 0.2F);
    EXPECT_FALSE(controller->pressed); // given up although the key is still down
    controller->update(STEP);
    // The step after the press is given up starts the release timer.
    EXPECT_GT(controller->releaseTime, 0.0F);
    key(tessel::KEY_RELEASED, KeyboardKey::SPACE); // the late release runs again
    EXPECT_EQ(controller->releaseTime, 0.0F);
}

TEST_F(ControllerTest, JumpHoldEndsAfterItsLimit)
{
    auto controller = KeyboardController::create(KeyboardKey::SPACE, {});
    key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
    controller->jumping = true; // the runner took off
    controller->jumpTime = 0.0F;
    // After 17 steps, about 0.283 s, the hold still counts; two more steps, about 0.317 s, end
    // both the press and the jump, so the limit lies between them.
    steps(*controller, 0.28F);
    EXPECT_TRUE(controller->pressed);
    steps(*controller, 0.04F);
    EXPECT_FALSE(controller->pressed);
    EXPECT_FALSE(controller->jumping);
}

TEST_F(ControllerTest, TwoShortTapsMakeADoubleTapAtTheSecondRelease)
{
    struct Case
    {
        float press1, gap, press2;
        bool doubleTap;
    };
    // At 60 Hz the first case is 6 steps down, 12 up and 6 down; the second lengthens the gap to
    // 27 steps and the third lengthens the second press to 21.
    const Case cases[] = {
        {0.1F, 0.2F, 0.1F, true},
        {0.1F, 0.45F, 0.1F, false}, // too long between the taps
        {0.1F, 0.1F, 0.35F, false}, // second press too long (held as a jump)
    };
    for (const auto& c : cases)
    {
        auto controller = KeyboardController::create(KeyboardKey::SPACE, {});
        key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
        steps(*controller, c.press1);
        key(tessel::KEY_RELEASED, KeyboardKey::SPACE);
        steps(*controller, c.gap);
        key(tessel::KEY_PRESSED, KeyboardKey::SPACE);
        // The second press starts a jump, as a runner on the ground would, so it may be held.
        controller->jumping = true;
        controller->jumpTime = 0.0F;
        // Collected over every step, so a double tap that was set and cleared while the key was
        // held would still fail the case.
        bool doubleTapWhileHeld = false;
        for (int i = 0; i < static_cast<int>(c.press2 / STEP + 0.5F); ++i)
        {
            controller->update(STEP);
            doubleTapWhileHeld = doubleTapWhileHeld || controller->doubleTapped;
        }
        EXPECT_FALSE(doubleTapWhileHeld) << c.press1 << " " << c.gap << " " << c.press2;
        key(tessel::KEY_RELEASED, KeyboardKey::SPACE);
        EXPECT_EQ(controller->doubleTapped, c.doubleTap) << c.press1 << " " << c.gap << " " << c.press2;
        if (c.doubleTap)
        {
            // A double tap restarts the press count.
            EXPECT_EQ(controller->pressCount, 0U);
        }
        controller->update(STEP);
        EXPECT_FALSE(controller->doubleTapped); // lasts one step
    }
}

TEST_F(ControllerTest, KeyboardControllerForAnyKeyNeedsThePressingKeyToRelease)
{
    // NONE accepts any key but remembers which key pressed: only that key's release ends the
    // press, and a repeat adds no press.
    auto controller = KeyboardController::create(KeyboardKey::NONE, {});
    key(tessel::KEY_PRESSED, KeyboardKey::Q);
    EXPECT_TRUE(controller->pressed);
    key(tessel::KEY_RELEASED, KeyboardKey::W);
    EXPECT_TRUE(controller->pressed);
    key(tessel::KEY_REPEATED, KeyboardKey::Q);
    EXPECT_EQ(controller->pressCount, 1U);
    key(tessel::KEY_RELEASED, KeyboardKey::Q);
    EXPECT_FALSE(controller->pressed);

    // A controller for one key ignores every other key.
    auto spaceOnly = KeyboardController::create(KeyboardKey::SPACE, {});
    key(tessel::KEY_PRESSED, KeyboardKey::RETURN);
    EXPECT_FALSE(spaceOnly->pressed);
}

TEST_F(ControllerTest, GamepadControllerReactsToItsButtonsOnItsOwnPadOnly)
{
    auto gamepad = std::make_shared<tessel::input::Gamepad>(0);
    auto other = std::make_shared<tessel::input::Gamepad>(1);
    // With NONE the pad controller uses its default buttons, which the cases show to be A and X
    // but not Y or B.
    auto defaults = GamepadController::create(gamepad, GamepadButton::NONE, {});
    auto onlyB = GamepadController::create(gamepad, GamepadButton::BUTTON_B, {});

    const struct
    {
        std::shared_ptr<tessel::input::Gamepad> from;
        GamepadButton button;
        bool defaultsPress, onlyBPress;
    } cases[] = {
        {gamepad, GamepadButton::BUTTON_A, true, false},  {gamepad, GamepadButton::BUTTON_X, true, false},
        {gamepad, GamepadButton::BUTTON_Y, false, false}, {gamepad, GamepadButton::BUTTON_B, false, true},
        {other, GamepadButton::BUTTON_A, false, false},
    };
    for (const auto& c : cases)
    {
        // Each press is released again before the next case, so every case starts unpressed; a
        // press from the second pad moves neither controller.
        pad(c.from, c.button, true);
        EXPECT_EQ(defaults->pressed, c.defaultsPress) << static_cast<int>(c.button);
        EXPECT_EQ(onlyB->pressed, c.onlyBPress) << static_cast<int>(c.button);
        pad(c.from, c.button, false);
        EXPECT_FALSE(defaults->pressed);
        EXPECT_FALSE(onlyB->pressed);
    }
}

TEST_F(ControllerTest, TouchControllerFollowsOneTouchAtATime)
{
    auto controller = TouchController::create({});
    // The second touch arrives while the first is followed and is ignored: the id stays 7, the
    // count stays 1, and its end does not release.
    touch(tessel::TOUCH_STARTED, 7);
    touch(tessel::TOUCH_STARTED, 8);
    EXPECT_EQ(controller->getTouchId(), 7U);
    EXPECT_EQ(controller->pressCount, 1U);
    touch(tessel::TOUCH_ENDED, 8);
    EXPECT_TRUE(controller->pressed);
    touch(tessel::TOUCH_ENDED, 7);
    EXPECT_FALSE(controller->pressed);
    // Once the followed touch has ended, the next touch is taken whatever its id.
    touch(tessel::TOUCH_STARTED, 8);
    EXPECT_EQ(controller->getTouchId(), 8U);
}

TEST_F(ControllerTest, TouchControllerFollowsAFingerNumberedZero)
{
    auto controller = TouchController::create({});
    // Id 0 is a real finger; isFollowingTouch, not the id, tells whether a touch is being
    // followed.
    touch(tessel::TOUCH_STARTED, 0);
    EXPECT_TRUE(controller->isFollowingTouch());
    touch(tessel::TOUCH_STARTED, 1); // a second finger is ignored while the first is down
    EXPECT_EQ(controller->getTouchId(), 0U);
    touch(tessel::TOUCH_ENDED, 0);
    EXPECT_FALSE(controller->pressed);
    EXPECT_FALSE(controller->isFollowingTouch());
    touch(tessel::TOUCH_STARTED, 0);
    // Each followed touch adds a press, so the second touch of finger 0 makes the count 2.
    EXPECT_EQ(controller->pressCount, 2U);
}

TEST_F(ControllerTest, MouseControllerUsesTheLeftButtonAndUnregistersOnDestruction)
{
    // Counted before the controller exists, so the comparison after its scope shows that it
    // removed its handler when destroyed.
    const auto handlersBefore = tessel::theEngine().getEventDispatcher()->getEventHandlers().size();
    {
        auto controller = MouseController::create({});
        auto event = std::make_shared<tessel::MouseEvent>();
        event->type = tessel::MOUSE_PRESSED;
        // The same event is delivered twice: first for the right button, which is ignored, then
        // for the left.
        event->button = tessel::MouseButton::RIGHT;
        deliver(event);
        EXPECT_FALSE(controller->pressed);
        event->button = tessel::MouseButton::LEFT;
        deliver(event);
        EXPECT_TRUE(controller->pressed);
    }
    EXPECT_EQ(tessel::theEngine().getEventDispatcher()->getEventHandlers().size(), handlersBefore);
}
