/*
 * Builds a widget from up to four image sprites and an optional caption label, and keeps at most
 * one sprite visible according to the pointer and press state. init registers a UI handler with
 * the engine's event dispatcher whose callback forwards to handleUI, and the destructor removes
 * that handler. Each loaded image becomes a non-pickable child, and the bounding box grows to
 * cover every image and the label. handleUI and setEnabled change state and then call
 * updateSprite.
 */
#include "tessel/gui/Button.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Sprite.h"

#include <algorithm>

namespace tessel::gui
{
// Buttons start enabled and taking input; setEnabled later keeps these two flags in step.
Button::Button()
{
    enabled = true;
    inputEnabled = true;
}

Button::~Button()
{
    // Removes the handler that init registered, because its callback captures this; eventHandler
    // is null only if init never ran.
    if (eventHandler)
        if (const auto& dispatcher = theEngine().getEventDispatcher())
            dispatcher->removeEventHandler(eventHandler);
}

std::shared_ptr<Button> Button::create(const std::string& normalImage, const std::string& selectedImage,
                                       const std::string& pressedImage, const std::string& disabledImage,
                                       const std::string& label, const Color& labelColor,
                                       const std::string& font)
{
    auto button = std::make_shared<Button>();
    // init is virtual, so an override can make create return null.
    if (!button->init(normalImage, selectedImage, pressedImage, disabledImage, label, labelColor, font))
        return nullptr;
    return button;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& pressedImage, const std::string& disabledImage,
                  const std::string& labelText, const Color& labelColor, const std::string& font)
{
    // The priority sets this handler's order among the dispatcher's handlers; the lambda captures
    // this, which is why the destructor must remove it.
    eventHandler = std::make_shared<EventHandler>(BUTTON_HANDLER_PRIORITY);
    eventHandler->uiHandler = [this](const std::shared_ptr<UIEvent>& event, const Sender& sender)
    { return handleUI(event, sender); };
    if (const auto& dispatcher = theEngine().getEventDispatcher())
        dispatcher->addEventHandler(eventHandler);

    // The normal image loads first because it replaces the bounding box outright; the others only
    // enlarge it. Example: normal (0,0)-(100,40) and pressed (-2,-2)-(102,42) give
    // (-2,-2)-(102,42).
    normalSprite = loadImage(normalImage, true);
    selectedSprite = loadImage(selectedImage, false);
    pressedSprite = loadImage(pressedImage, false);
    disabledSprite = loadImage(disabledImage, false);

    if (!labelText.empty())
    {
        // The caption is centred on the button's origin; a font that fails leaves label null and
        // the button captionless.
        label = Label::create(font, labelText, Vector2(0.5F, 0.5F));
        if (label)
        {
            enlargeBoundingBox(label->getBoundingBox());
            label->setColor(labelColor);
            // Children are not pickable, so pointer hits land on the button node, the only sender
            // handleUI accepts.
            label->setPickable(false);
            addChild(label);
        }
    }

    updateSprite();
    return true;
}

std::shared_ptr<scene::Sprite> Button::loadImage(const std::string& filename, bool isNormal)
{
    // An empty filename means no image for that state; the slot stays null and updateSprite skips
    // it.
    if (filename.empty())
        return nullptr;
    auto sprite = std::make_shared<scene::Sprite>();
    if (!sprite->initFromFile(filename, false))
        return sprite; // kept, but never a child and never drawn
    if (isNormal)
        boundingBox = sprite->getBoundingBox();
    else
        enlargeBoundingBox(sprite->getBoundingBox());
    sprite->setPickable(false);
    addChild(sprite);
    return sprite;
}

void Button::enlargeBoundingBox(const AABB2& box)
{
    // Grows the box to the union with box; it never shrinks.
    boundingBox.min.x = std::min(boundingBox.min.x, box.min.x);
    boundingBox.min.y = std::min(boundingBox.min.y, box.min.y);
    boundingBox.max.x = std::max(boundingBox.max.x, box.max.x);
    boundingBox.max.y = std::max(boundingBox.max.y, box.max.y);
}

void Button::updateSprite()
{
    // Everything is hidden first, so at most one sprite is visible afterwards.
    for (const auto* sprite : {&normalSprite, &selectedSprite, &pressedSprite, &disabledSprite})
        if (*sprite)
            (*sprite)->setVisible(false);

    // The pressed image needs both the press and the pointer still over the button, so dragging
    // off while holding falls back to normal; when disabled, the disabled image is used if there
    // is one, else the normal image.
    std::shared_ptr<scene::Sprite> shown = normalSprite;
    if (enabled)
    {
        if (pressed && pointerOver && pressedSprite)
            shown = pressedSprite;
    }
    else if (disabledSprite)
    {
        shown = disabledSprite;
    }
    if (shown)
        shown->setVisible(true);
}

bool Button::handleUI(const std::shared_ptr<UIEvent>& event, const Sender& sender)
{
    const void* self = static_cast<const scene::Node*>(this);
    // Ignores null events, events while disabled, and events whose sender is not this button;
    // every path returns true.
    if (!enabled || !event || (sender.get() != self && sender.get() != static_cast<const void*>(this)))
        return true;

    switch (event->type)
    {
    case POINTER_ENTERED:
        pointerOver = true;
        break;
    case POINTER_LEFT:
        pointerOver = false;
        break;
    case NODE_PRESSED:
        pressed = true;
        break;
    case NODE_RELEASED:
    case NODE_CLICKED:
        // A release or click counts only after this button saw the press, so one that started
        // elsewhere changes nothing.
        if (!pressed)
            return true;
        pressed = false;
        break;
    default:
        // Other event types change no state, so no redraw is needed.
        return true;
    }
    updateSprite();
    return true;
}

void Button::setEnabled(bool isEnabled)
{
    enabled = isEnabled;
    // Clears hover and press, so re-enabling never shows a stale pressed image.
    pointerOver = false;
    pressed = false;
    inputEnabled = isEnabled;
    updateSprite();
}
} // namespace tessel::gui
