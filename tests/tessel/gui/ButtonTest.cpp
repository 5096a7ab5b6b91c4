/*
 * Checks which of a Button's sprites is visible as UI events arrive, how its hit area is built
 * from images or a caption, and how long its event handler lives. SetUp writes three images in two
 * sizes, plus a two-glyph caption font, into the temp resource folder. send pushes one event
 * through the engine's dispatcher and flushes it straight away, so every check sees the state
 * after that event. shown names the first visible sprite, looking at pressed, then disabled, then
 * normal, and returns "none" when no sprite is visible.
 */
#include "support/DrawableFixture.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>

using tessel::Color;
using tessel::Vector2;
using tessel::gui::Button;
using testing_support::DrawableFixture;

namespace
{
class ButtonTest : public DrawableFixture
{
protected:
    void SetUp() override
    {
        DrawableFixture::SetUp();
        temp.writePng("normal.png", 100, 40);
        temp.writePng("pressed.png", 120, 30);
        temp.writePng("disabled.png", 100, 40);
        temp.writePng("glyphs.png", 64, 64);
        temp.writeFile("caption.fnt",
                       "common lineHeight=20 scaleW=64 scaleH=64\npage id=0 file=\"glyphs.png\"\n"
                       "char id=79 width=16 height=16 yoffset=2 xadvance=18\n"
                       "char id=75 width=14 height=16 yoffset=2 xadvance=16\n");
    }

    // Sends a UI event through the dispatcher, as the input manager does.
    static void send(tessel::EventType type, const std::shared_ptr<tessel::scene::Node>& sender)
    {
        const auto& dispatcher = tessel::theEngine().getEventDispatcher();
        auto event = std::make_shared<tessel::UIEvent>();
        event->type = type;
        dispatcher->dispatchEvent(event, sender);
        // dispatchEvents runs right after the event is queued, so the button has handled it before
        // send returns.
        dispatcher->dispatchEvents();
    }

    static std::string shown(const Button& button)
    {
        // Pressed is checked first, so a button that somehow showed several sprites would report
        // "pressed".
        if (button.getPressedSprite() && button.getPressedSprite()->isVisible())
            return "pressed";
        if (button.getDisabledSprite() && button.getDisabledSprite()->isVisible())
            return "disabled";
        if (button.getNormalSprite() && button.getNormalSprite()->isVisible())
            return "normal";
        return "none";
    }
};

TEST_F(ButtonTest, CaptionOnlyHitAreaIsTheCaption)
{
    // Empty image names give a caption-only button, whose box should then match its label's box
    // exactly.
    auto button = Button::create("", "", "", "", "OK", Color(0, 0, 255), "caption.fnt");
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->getLabel());
    EXPECT_EQ(button->getBoundingBox().min, button->getLabel()->getBoundingBox().min);
    EXPECT_EQ(button->getBoundingBox().max, button->getLabel()->getBoundingBox().max);
    EXPECT_EQ(button->getLabel()->getColor(), Color(0, 0, 255));
    EXPECT_FALSE(button->getLabel()->isPickable());
    EXPECT_TRUE(button->hasChild(button->getLabel()));
}

TEST_F(ButtonTest, HitAreaCoversImagesOfDifferentSizes)
{
    auto button = Button::create("normal.png", "", "pressed.png", "", "", Color::WHITE, "");
    ASSERT_TRUE(button);
    // The hit area is the union of the centred images: 120 wide from pressed.png gives ±60, and 40
    // tall from normal.png gives ±20.
    EXPECT_EQ(button->getBoundingBox().min, Vector2(-60.0F, -20.0F));
    EXPECT_EQ(button->getBoundingBox().max, Vector2(60.0F, 20.0F));
}

TEST_F(ButtonTest, PressLeaveEnterReleaseSequence)
{
    auto button = Button::create("normal.png", "", "pressed.png", "disabled.png", "", Color::WHITE, "");
    ASSERT_TRUE(button);
    layer->addChild(button);
    EXPECT_EQ(shown(*button), "normal");

    send(tessel::POINTER_ENTERED, button);
    send(tessel::NODE_PRESSED, button);
    EXPECT_EQ(shown(*button), "pressed");
    // Leaving while held shows the normal image but keeps the press. Entering again shows pressed,
    // and only the release ends the press.
    send(tessel::POINTER_LEFT, button);
    EXPECT_EQ(shown(*button), "normal");
    EXPECT_TRUE(button->isPressed());
    send(tessel::POINTER_ENTERED, button);
    EXPECT_EQ(shown(*button), "pressed");
    send(tessel::NODE_RELEASED, button);
    EXPECT_EQ(shown(*button), "normal");
    EXPECT_FALSE(button->isPressed());

    // Only the shown image is drawn.
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1U);
    EXPECT_EQ(draws[0].texture, button->getNormalSprite()->getTexture());
}

TEST_F(ButtonTest, EventsOfOtherNodesAndStrayReleasesChangeNothing)
{
    auto button = Button::create("normal.png", "", "pressed.png", "", "", Color::WHITE, "");
    auto other = std::make_shared<tessel::scene::Node>();
    // Events sent by another node must not touch the button's pressed or pointer-over state.
    send(tessel::POINTER_ENTERED, other);
    send(tessel::NODE_PRESSED, other);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isPointerOver());
    send(tessel::POINTER_ENTERED, button);
    // A click with no press before it leaves the normal image showing.
    send(tessel::NODE_CLICKED, button);
    EXPECT_EQ(shown(*button), "normal");
}

TEST_F(ButtonTest, DisablingShowsTheDisabledImageAndEndsThePress)
{
    auto button = Button::create("normal.png", "", "pressed.png", "disabled.png", "", Color::WHITE, "");
    send(tessel::POINTER_ENTERED, button);
    send(tessel::NODE_PRESSED, button);
    // Disabling during a press switches to the disabled image, and input stays off until the
    // button is enabled again.
    button->setEnabled(false);
    EXPECT_EQ(shown(*button), "disabled");
    EXPECT_FALSE(button->isInputEnabled());
    // A press that arrives while disabled is ignored.
    send(tessel::NODE_PRESSED, button);
    EXPECT_FALSE(button->isPressed());

    button->setEnabled(true);
    EXPECT_EQ(shown(*button), "normal");
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(button->isInputEnabled());

    // A button with no disabled image keeps showing its normal image when disabled.
    auto plain = Button::create("normal.png", "", "", "", "", Color::WHITE, "");
    plain->setEnabled(false);
    EXPECT_EQ(shown(*plain), "normal");
}

TEST_F(ButtonTest, HandlerRunsAtItsPriorityAndLeavesWithTheButton)
{
    const auto& dispatcher = tessel::theEngine().getEventDispatcher();
    std::weak_ptr<tessel::EventHandler> handler;
    {
        auto button = Button::create("missing.png", "", "", "", "", Color::WHITE, "");
        ASSERT_TRUE(button);
        // A missing image is kept but never drawn.
        ASSERT_TRUE(button->getNormalSprite());
        EXPECT_TRUE(button->getChildren().empty());
        handler = button->getEventHandler();
        EXPECT_EQ(handler.lock()->priority, 4097);
        const auto& handlers = dispatcher->getEventHandlers();
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), handler.lock()), handlers.end());
    }
    // An expired weak_ptr means no owner is left anywhere, the dispatcher's handler list included,
    // once the button is gone.
    EXPECT_TRUE(handler.expired());
}

TEST_F(ButtonTest, MenuTakesInput)
{
    tessel::gui::Menu menu;
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_TRUE(menu.isInputEnabled());
}
} // namespace
