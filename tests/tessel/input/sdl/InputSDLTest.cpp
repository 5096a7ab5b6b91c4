/*
 * Feeds hand-built SDL events into an InputSDL and checks the engine events that come out. Each
 * event passes through handleEvent, which queues engine events, and then through the dispatcher,
 * which delivers them to the fixture's handlers. Those handlers copy each keyboard, mouse or touch
 * event into a vector. Mouse and touch positions are checked in clip space against the 800 by 600
 * base renderer, and key state is read back through isKeyboardKeyDown.
 */
#include "support/EngineFixture.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/events/EventHandler.h"
#include "tessel/input/sdl/InputSDL.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::input;

namespace
{
// SDL events built by hand and fed to an InputSDL: no device, no window (800 x 600 base renderer).
class InputSDLTest : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Each keyboard event must name this InputSDL as its sender.
        handler->keyboardHandler = [this](const std::shared_ptr<KeyboardEvent>& event, const Sender& sender)
        {
            EXPECT_EQ(sender, input);
            keys.push_back(*event);
            return true;
        };
        handler->mouseHandler = [this](const std::shared_ptr<MouseEvent>& event, const Sender&)
        {
            mice.push_back(*event);
            return true;
        };
        handler->touchHandler = [this](const std::shared_ptr<TouchEvent>& event, const Sender&)
        {
            touches.push_back(*event);
            return true;
        };
        theEngine().getEventDispatcher()->addEventHandler(handler);
    }

    void TearDown() override
    {
        theEngine().getEventDispatcher()->removeEventHandler(handler);
        EngineFixture::TearDown();
    }

    void feed(const SDL_Event& event)
    {
        // Dispatching straight after each event means the vectors are up to date when feed
        // returns.
        input->handleEvent(event);
        theEngine().getEventDispatcher()->dispatchEvents();
    }

    static SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0, Uint16 modifiers = KMOD_NONE)
    {
        // Zero-initialised, so the scancode stays at 0 (SDL_SCANCODE_UNKNOWN) and the key comes
        // from the keycode alone.
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat;
        return event;
    }

    static SDL_Event button(Uint32 type, Uint8 which, int x, int y, Uint32 mouse = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        event.button.x = x;
        event.button.y = y;
        // which tells a real mouse apart from SDL_TOUCH_MOUSEID, the marker SDL puts on mouse
        // events it derives from touches.
        event.button.which = mouse;
        return event;
    }

    std::shared_ptr<InputSDL> input = std::make_shared<InputSDL>();
    std::shared_ptr<EventHandler> handler = std::make_shared<EventHandler>();
    std::vector<KeyboardEvent> keys;
    std::vector<MouseEvent> mice;
    std::vector<TouchEvent> touches;
};
} // namespace

TEST_F(InputSDLTest, HeldKeysRepeatAndCarryTheirModifiers)
{
    // A nonzero repeat field turns a key-down into KEY_REPEATED. The first press carries LSHIFT as
    // SHIFT_DOWN.
    feed(key(SDL_KEYDOWN, SDLK_SPACE, 0, KMOD_LSHIFT));
    feed(key(SDL_KEYDOWN, SDLK_SPACE, 1, KMOD_LSHIFT));
    feed(key(SDL_KEYDOWN, SDLK_SPACE, 1, KMOD_LSHIFT));
    feed(key(SDL_KEYUP, SDLK_SPACE));
    ASSERT_EQ(keys.size(), 4U);
    EXPECT_EQ(keys[0].type, KEY_PRESSED);
    EXPECT_EQ(keys[0].key, KeyboardKey::SPACE);
    EXPECT_EQ(keys[0].modifiers, SHIFT_DOWN);
    EXPECT_EQ(keys[1].type, KEY_REPEATED);
    EXPECT_EQ(keys[2].type, KEY_REPEATED);
    EXPECT_EQ(keys[3].type, KEY_RELEASED);
    // The release also clears the key's held state.
    EXPECT_FALSE(input->isKeyboardKeyDown(KeyboardKey::SPACE));
}

TEST_F(InputSDLTest, MouseButtonsArriveInClipSpace)
{
    // Pixels map to clip space with y inverted. In x, 0 / 800 * 2 - 1 = -1; in y, 1 - 0 / 600 * 2
    // = 1. So (0, 0) is the top-left (-1, 1) and (800, 600) is (1, -1).
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 0, 0));
    feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 800, 600));
    ASSERT_EQ(mice.size(), 2U);
    EXPECT_EQ(mice[0].type, MOUSE_PRESSED);
    EXPECT_EQ(mice[0].button, MouseButton::X2);
    EXPECT_FLOAT_EQ(mice[0].position.x, -1.0F);
    EXPECT_FLOAT_EQ(mice[0].position.y, 1.0F);
    EXPECT_EQ(mice[1].type, MOUSE_RELEASED);
    EXPECT_FLOAT_EQ(mice[1].position.x, 1.0F);
    EXPECT_FLOAT_EQ(mice[1].position.y, -1.0F);
}

TEST_F(InputSDLTest, WheelNotchesAwayFromTheUserArePositive)
{
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // preciseY is set, and with SDL_MOUSEWHEEL_NORMAL its sign passes through unchanged.
    wheel.wheel.preciseY = 1.0F;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    feed(wheel);
    wheel.wheel.preciseY = -1.0F;
    feed(wheel);
    ASSERT_EQ(mice.size(), 2U);
    EXPECT_EQ(mice[0].type, MOUSE_WHEEL);
    EXPECT_FLOAT_EQ(mice[0].scroll.y, 1.0F);
    EXPECT_FLOAT_EQ(mice[1].scroll.y, -1.0F);
}

TEST_F(InputSDLTest, FingersAreTouchesAndTheirMouseEchoesAreDropped)
{
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // Finger coordinates are fractions of the window. x 0.5 gives 0.5 * 2 - 1 = 0, and y 0.25
    // gives 1 - 0.25 * 2 = 0.5.
    finger.tfinger.x = 0.5F;
    finger.tfinger.y = 0.25F;
    feed(finger);
    finger.type = SDL_FINGERUP;
    feed(finger);
    // The mouse event SDL derives from a touch carries SDL_TOUCH_MOUSEID and must produce no mouse
    // event.
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 150, SDL_TOUCH_MOUSEID));

    ASSERT_EQ(touches.size(), 2U);
    EXPECT_EQ(touches[0].type, TOUCH_STARTED);
    EXPECT_EQ(touches[0].touchId, 7U);
    EXPECT_FLOAT_EQ(touches[0].position.x, 0.0F);
    EXPECT_FLOAT_EQ(touches[0].position.y, 0.5F);
    EXPECT_EQ(touches[1].type, TOUCH_ENDED);
    EXPECT_TRUE(mice.empty());
}
