/*
 * Small builders and tests shared by the menu screens: layers whose camera fits the design size
 * into any window, the titled layer with the settings look, captioned buttons and text lines in
 * the menu font, and tests for back presses, event senders and a pointer over a node. Builders
 * that cannot make their piece return empty pointers.
 */
#include "menus/MenuLayer.h"

#include "menus/MenuLife.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/Sprite.h"

namespace Grimvale
{
std::shared_ptr<tessel::scene::Layer> addMenuLayer(tessel::scene::Scene& scene)
{
    auto layer = tessel::scene::Layer::create();
    layer->getCamera()->setDesignSize(DESIGN_SIZE);
    layer->getCamera()->setScaleMode(tessel::scene::ScaleMode::SHOW_ALL);
    scene.addLayer(layer);
    return layer;
}

std::shared_ptr<tessel::scene::Layer> addTitledMenuLayer(tessel::scene::Scene& scene,
                                                         const std::string& title)
{
    const auto layer = addMenuLayer(scene);
    // The picture goes in first, then the life, then the title, so the life lies over the
    // background and the title after both; a missing picture or font leaves that piece out, and
    // the layer is still returned.
    if (const auto background = tessel::scene::Sprite::createFromFile("level_menu.png"))
        layer->addChild(background);
    MenuLife::addToLevelMenu(layer);
    if (const auto label = tessel::gui::Label::create(MENU_FONT, title))
    {
        label->setColor(tessel::Color(161, 35, 14, 255));
        label->setPosition(tessel::Vector2(0.0F, 280.0F));
        label->setScale(tessel::Vector2(1.5F, 1.5F));
        layer->addChild(label);
    }
    return layer;
}

std::shared_ptr<tessel::gui::Button> makeMenuButton(const std::string& caption,
                                                    const tessel::Vector2& position)
{
    auto button = tessel::gui::Button::create("", "", "", "", caption, MENU_TEXT_COLOR, MENU_FONT);
    if (button)
        button->setPosition(position);
    return button;
}

std::shared_ptr<tessel::gui::Label> makeMenuLine(const std::string& text, float y, const tessel::Color& color,
                                                 float scale)
{
    auto label = tessel::gui::Label::create(MENU_FONT, text);
    if (label)
    {
        label->setColor(color);
        label->setPosition(tessel::Vector2(0.0F, y));
        label->setScale(tessel::Vector2(scale, scale));
    }
    return label;
}

bool isBackPress(const tessel::KeyboardEvent& event)
{
    // Only the press counts, so Escape's release is not a back press.
    return event.type == tessel::KEY_PRESSED && event.key == tessel::KeyboardKey::ESCAPE;
}

bool isBackPress(const tessel::GamepadEvent& event)
{
    return event.type == tessel::GAMEPAD_BUTTON && event.pressed &&
           (event.button == tessel::GamepadButton::BUTTON_B || event.button == tessel::GamepadButton::BACK);
}

bool isPointerOver(const std::shared_ptr<tessel::scene::Node>& node, const tessel::Vector2& screenPosition)
{
    // A node outside any layer, or in a layer without a camera, gives false. The point is
    // converted through the node's own layer camera, so the test follows that layer's show-all
    // scaling.
    const auto layer = node ? node->getLayer() : nullptr;
    if (!layer || !layer->getCamera())
        return false;
    return node->containsWorldPoint(layer->getCamera()->convertScreenToWorld(screenPosition));
}

bool isSender(const tessel::Sender& sender, const std::shared_ptr<tessel::scene::Node>& node)
{
    // Compares addresses only, and an empty node never matches.
    return node && sender.get() == static_cast<const void*>(node.get());
}
} // namespace Grimvale
