// The window procedure turns Win32 messages into engine calls: a real window under Wine and Xvfb,
// with messages sent to it as the system would.
#include "support/HeadlessSettings.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/events/EventHandler.h"
#include "tessel/input/Input.h"
#include "tessel/platform/Platform.h"
#include "tessel/platform/Settings.h"
#include "tessel/video/Renderer.h"
#include "tessel/window/win/WindowWin.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;

namespace
{
// Each test starts the engine with the headless settings and records every keyboard and mouse
// event the dispatcher delivers. Both handlers return true, so they take each event they see.
class WindowWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings settings = testing_support::headlessSettings();
        ASSERT_TRUE(theEngine().init(settings));
        // The cast fails, and SetUp stops, when the engine's window is not the Win32 one.
        window = std::dynamic_pointer_cast<WindowWin>(theEngine().getWindow());
        ASSERT_TRUE(window);
        handler->keyboardHandler = [this](const std::shared_ptr<KeyboardEvent>& event, const Sender&)
        {
            keys.emplace_back(event->type, event->key);
            return true;
        };
        handler->mouseHandler = [this](const std::shared_ptr<MouseEvent>& event, const Sender&)
        {
            mouse.push_back(*event);
            return true;
        };
        // Added after both handlers are set and removed in TearDown before the engine ends, so no
        // event reaches the handler of a finished test.
        theEngine().getEventDispatcher()->addEventHandler(handler);
    }
    void TearDown() override
    {
        theEngine().getEventDispatcher()->removeEventHandler(handler);
        theEngine().end();
    }

    // SendMessageW runs the window procedure before it returns, so a state change such as full
    // screen can be checked on the very next line.
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageW(window->getNativeWindow(), message, wParam, lParam);
    }
    // Events raised by the window procedure wait in the dispatcher's queue until this runs, so
    // keys and mouse stay empty until a test calls it.
    void deliver() { theEngine().getEventDispatcher()->dispatchEvents(); }

    std::shared_ptr<WindowWin> window;
    std::shared_ptr<EventHandler> handler = std::make_shared<EventHandler>();
    // Only type and key are kept, so expected results can be written as plain pairs.
    std::vector<std::pair<EventType, KeyboardKey>> keys;
    std::vector<MouseEvent> mouse;
};
} // namespace

// Bit 30 of lParam marks the key as already down, which turns the second Space into a repeat. Bit
// 29 marks Alt as held; the Alt key's own system messages raise no event at all.
TEST_F(WindowWinTest, KeysArePressedRepeatedAndReleasedButSystemKeysAreNot)
{
    send(WM_KEYDOWN, VK_SPACE, 0);
    send(WM_KEYDOWN, VK_SPACE, 1 << 30);
    send(WM_KEYUP, VK_SPACE, 0);
    send(WM_SYSKEYDOWN, VK_MENU, 1 << 29);
    send(WM_SYSKEYUP, VK_MENU, 1 << 29);
    deliver();
    const std::vector<std::pair<EventType, KeyboardKey>> expected = {{KEY_PRESSED, KeyboardKey::SPACE},
                                                                     {KEY_REPEATED, KeyboardKey::SPACE},
                                                                     {KEY_RELEASED, KeyboardKey::SPACE}};
    EXPECT_EQ(keys, expected);
}

TEST_F(WindowWinTest, F11AndAltEnterToggleFullScreenAndNeverReachTheGame)
{
    // F11 turns full screen on at once, and its auto-repeat does not turn it back off. A system
    // key-down for Enter with bit 29 set (Alt+Enter) then toggles it off.
    send(WM_KEYDOWN, VK_F11, 0);
    EXPECT_TRUE(window->isFullscreen());
    send(WM_KEYDOWN, VK_F11, 1 << 30); // auto-repeat
    send(WM_KEYUP, VK_F11, 0);
    EXPECT_TRUE(window->isFullscreen());
    send(WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    EXPECT_FALSE(window->isFullscreen());
    send(WM_KEYDOWN, VK_RETURN, 0); // Enter alone is a game key
    deliver();
    // Only the plain Enter is recorded, so neither F11 nor Alt+Enter was passed on to the
    // handlers.
    const std::vector<std::pair<EventType, KeyboardKey>> expected = {{KEY_PRESSED, KeyboardKey::RETURN}};
    EXPECT_EQ(keys, expected);
}

TEST_F(WindowWinTest, MinimisingKeepsTheSizeAndRestoringSetsIt)
{
    // A minimised window reports 0 by 0, yet the window keeps the 800 by 600 it already had
    // instead of shrinking to nothing.
    send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(window->getSize(), Size2(800.0F, 600.0F));
    send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
    EXPECT_EQ(window->getSize(), Size2(640.0F, 480.0F));
    // The renderer follows the restored size as well.
    EXPECT_EQ(theEngine().getRenderer()->getSize(), Size2(640.0F, 480.0F));
}

TEST_F(WindowWinTest, MouseButtonsAndTheWheelReachTheInputManager)
{
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));
    send(WM_LBUTTONUP, 0, MAKELPARAM(400, 300));
    // The procedure returns 1 for an extra-button message, as Win32 expects from a window that
    // handles one.
    EXPECT_EQ(send(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), MAKELPARAM(0, 0)), 1);
    // A wheel delta of -120 is one notch toward the user, and it arrives as a scroll of -1 on y.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(0, 0));
    deliver();
    // Four messages give four events, in the order they were sent.
    ASSERT_EQ(mouse.size(), 4U);
    EXPECT_EQ(mouse[0].type, MOUSE_PRESSED);
    EXPECT_EQ(mouse[0].button, MouseButton::LEFT);
    EXPECT_EQ(mouse[0].modifiers, LEFT_MOUSE_DOWN);
    EXPECT_NEAR(mouse[0].position.x, 0.0F, 0.01F); // the window's centre in clip space
    EXPECT_NEAR(mouse[0].position.y, 0.0F, 0.01F);
    EXPECT_EQ(mouse[1].type, MOUSE_RELEASED);
    EXPECT_EQ(mouse[2].button, MouseButton::X2);
    EXPECT_EQ(mouse[3].type, MOUSE_WHEEL);
    EXPECT_EQ(mouse[3].scroll, Vector2(0.0F, -1.0F));
}

TEST_F(WindowWinTest, ClosingTheWindowEndsTheMessageLoop)
{
    // Once the window is closed, the next poll reports that the loop should stop.
    window->close();
    EXPECT_FALSE(theEngine().getPlatform()->pollEvents());
}
