#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::gui
{
class Label;
}
namespace tessel::scene
{
class Layer;
class Sprite;
} // namespace tessel::scene

namespace Grimvale
{
// The gems while a level is played: a small diamond and "3 / 9" in the top left corner of the
// screen, out of the way of the level. A level without gems shows none.
class GemCounter
{
public:
    // As small as the notices: read at a glance, never in the way.
    static constexpr float TEXT_SCALE = 0.6F;
    static constexpr float PICTURE_SCALE = 0.7F;
    static constexpr const char* PICTURE = "diamond.png";

    // Makes the counter on the UI layer, showing none collected yet; nothing for a level without gems.
    void show(tessel::scene::Layer& uiLayer, int32_t total);
    void setCollected(int32_t collected);

    // "3 / 9".
    static std::string describe(int32_t collected, int32_t total);

    const std::shared_ptr<tessel::gui::Label>& getLabel() const { return label; }
    const std::shared_ptr<tessel::scene::Sprite>& getPicture() const { return picture; }

private:
    int32_t total = 0;
    int32_t shownCollected = 0;
    std::shared_ptr<tessel::gui::Label> label;
    std::shared_ptr<tessel::scene::Sprite> picture;
};
} // namespace Grimvale
