/*
 * Puts a gem counter on the UI layer, a scaled diamond sprite near the top left corner with a
 * "collected / total" label beside it, and later rewrites only the label's text. show must come
 * first: it records the total and resets the shown count to 0, which setCollected compares
 * against. A total of zero or below stops show before anything is added.
 */
#include "scenes/GemCounter.h"

#include "menus/MenuLayer.h"
#include "scenes/LevelSetup.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Sprite.h"

namespace Grimvale
{
namespace
{
// The diamond's centre, from the screen's top left corner; the text starts right of it.
constexpr float PICTURE_INSET_X = 36.0F;
constexpr float PICTURE_INSET_Y = 32.0F;
constexpr float TEXT_GAP = 24.0F;
} // namespace

void GemCounter::show(tessel::scene::Layer& uiLayer, int32_t gems)
{
    total = gems;
    shownCollected = 0;
    if (total <= 0)
        return;
    // The scene's origin is the screen centre, so half the design size reaches the left and top
    // edges; the insets place the diamond's centre 36 units right of the left edge and 32 below
    // the top.
    const tessel::Vector2 corner(-DESIGN_SIZE.width * 0.5F + PICTURE_INSET_X,
                                 DESIGN_SIZE.height * 0.5F - PICTURE_INSET_Y);
    picture = tessel::scene::Sprite::createFromFile(PICTURE);
    if (picture)
    {
        picture->setPosition(corner);
        picture->setScale(tessel::Vector2(PICTURE_SCALE, PICTURE_SCALE));
        uiLayer.addChild(picture);
    }
    // The anchor (0, 0.5) makes the text's left middle the point set below, so the text runs
    // rightward from TEXT_GAP past the diamond's centre, level with it.
    label =
        tessel::gui::Label::create(LevelSetup::TEXT_FONT, describe(0, total), tessel::Vector2(0.0F, 0.5F));
    if (label)
    {
        label->setPosition(corner + tessel::Vector2(TEXT_GAP, 0.0F));
        label->setScale(tessel::Vector2(TEXT_SCALE, TEXT_SCALE));
        uiLayer.addChild(label);
    }
}

void GemCounter::setCollected(int32_t collected)
{
    // The text's mesh is laid out again only when the number changes.
    if (collected == shownCollected)
        return;
    // Recorded even without a label, so repeating the same count still returns early.
    shownCollected = collected;
    if (label)
        label->setText(describe(collected, total));
}

std::string GemCounter::describe(int32_t collected, int32_t total)
{
    // describe(0, 12) gives "0 / 12", the text show starts with.
    return std::to_string(collected) + " / " + std::to_string(total);
}
} // namespace Grimvale
