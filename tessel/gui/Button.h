#pragma once

#include "tessel/events/EventHandler.h"
#include "tessel/gui/Widget.h"
#include "tessel/math/Color.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::scene
{
class Sprite;
}

namespace tessel::gui
{
class Label;

// Runs before the game's own handlers, so a button shows its new state in the frame the game reacts.
constexpr int32_t BUTTON_HANDLER_PRIORITY = 0x1001;

// Shows one of up to four images by its state, optionally with a caption, and follows the pointer
// through the UI events sent to it. Its bounding box is the hit area. Clicks change nothing but the
// picture: the game watches for NODE_CLICKED itself.
class Button : public Widget
{
public:
    Button();
    ~Button() override;

    void setEnabled(bool isEnabled) override;
    // Never fails: a missing image or font leaves that part out.
    virtual bool init(const std::string& normalImage, const std::string& selectedImage,
                      const std::string& pressedImage, const std::string& disabledImage,
                      const std::string& label, const Color& labelColor, const std::string& font);

    bool handleUI(const std::shared_ptr<UIEvent>& event, const Sender& sender);

    const std::shared_ptr<scene::Sprite>& getNormalSprite() const { return normalSprite; }
    const std::shared_ptr<scene::Sprite>& getSelectedSprite() const { return selectedSprite; }
    const std::shared_ptr<scene::Sprite>& getPressedSprite() const { return pressedSprite; }
    const std::shared_ptr<scene::Sprite>& getDisabledSprite() const { return disabledSprite; }
    const std::shared_ptr<Label>& getLabel() const { return label; }
    const std::shared_ptr<EventHandler>& getEventHandler() const { return eventHandler; }
    bool isPointerOver() const { return pointerOver; }
    bool isPressed() const { return pressed; }

    static std::shared_ptr<Button> create(const std::string& normalImage, const std::string& selectedImage,
                                          const std::string& pressedImage, const std::string& disabledImage,
                                          const std::string& label, const Color& labelColor,
                                          const std::string& font);

private:
    std::shared_ptr<scene::Sprite> loadImage(const std::string& filename, bool isNormal);
    void enlargeBoundingBox(const AABB2& box);
    void updateSprite();

    std::shared_ptr<scene::Sprite> normalSprite;
    std::shared_ptr<scene::Sprite> selectedSprite;
    std::shared_ptr<scene::Sprite> pressedSprite;
    std::shared_ptr<scene::Sprite> disabledSprite;
    std::shared_ptr<Label> label;
    std::shared_ptr<EventHandler> eventHandler;
    bool pointerOver = false;
    bool pressed = false;
};
} // namespace tessel::gui
