#pragma once

#include "tessel/core/Noncopyable.h"
#include "tessel/events/EventHandler.h"
#include "tessel/math/Color.h"
#include "tessel/math/Vector2.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessel::gui
{
class Button;
}
namespace tessel::scene
{
class Node;
class NodeContainer;
class Sprite;
} // namespace tessel::scene

namespace Grimvale
{
// Keyboard, gamepad and pointer focus over a menu's buttons. One button at a time is highlighted
// (a warm glow behind it, a brighter caption, slightly larger); the arrow keys, the d-pad and the
// left stick move the highlight to the nearest button in their direction, and the pointer moving
// over a button moves it there. Locked (disabled) buttons take the focus too, so a menu can say
// why they are locked. The menu names the inputs that activate the focused button: each menu's
// own shortcuts keep the inputs they already own.
// A list whose rows are more than one button (a setting's name and its buttons) takes the same
// focus over rows, with a look of its own.
class MenuFocus : public tessel::Noncopyable
{
public:
    enum class Direction
    {
        LEFT,
        RIGHT,
        UP,
        DOWN
    };
    struct Activation
    {
        std::vector<tessel::KeyboardKey> keys;
        std::vector<tessel::GamepadButton> buttons;
    };
    using ButtonCallback = std::function<void(const std::shared_ptr<tessel::gui::Button>&)>;
    // A row's nodes: the first places the row for the directions, and the pointer over any of them
    // focuses it.
    using Row = std::vector<std::shared_ptr<tessel::scene::Node>>;
    // Shows a row as focused or not.
    using RowLook = std::function<void(std::size_t row, bool focused)>;
    using RowCallback = std::function<void(std::size_t row)>;

    static constexpr float FOCUS_SCALE = 1.1F;
    static const tessel::Color FOCUS_CAPTION_COLOR;
    static const char* const GLOW_PICTURE;

    ~MenuFocus();

    // The buttons must already sit at their final places and scales in a parent at the origin of
    // `glowParent`; the glow goes into `glowParent` now, so add the buttons' parent after it.
    bool init(const std::vector<std::shared_ptr<tessel::gui::Button>>& newButtons,
              const std::shared_ptr<tessel::scene::NodeContainer>& glowParent, Activation newActivation,
              ButtonCallback onActivate);
    // The focus over rows, shown by `look` alone; it starts on the first row.
    bool initRows(const std::vector<Row>& rows, RowLook look, Activation newActivation,
                  RowCallback onActivate);

    void focus(const std::shared_ptr<tessel::gui::Button>& button);
    void focusRow(std::size_t row);
    std::size_t getFocusedRow() const { return focused; }
    // Moves to the nearest button (or row) in that direction; false when there is none.
    bool move(Direction direction);
    // The focused button; empty over rows.
    const std::shared_ptr<tessel::gui::Button>& getFocused() const;
    bool isHighlighted(const std::shared_ptr<tessel::gui::Button>& button) const;
    // Called after every change of focus, with the newly focused button.
    void setFocusListener(ButtonCallback listener) { onFocus = std::move(listener); }
    // Called when a move finds nothing in its direction: a list that scrolls shows more there.
    void setEdgeListener(std::function<void(Direction)> listener) { onEdge = std::move(listener); }

    static std::optional<Direction> directionOf(tessel::KeyboardKey key);
    static std::optional<Direction> directionOf(tessel::GamepadButton button);

    const std::shared_ptr<tessel::scene::Sprite>& getGlow() const { return glow; }

    static std::unique_ptr<MenuFocus> create(const std::vector<std::shared_ptr<tessel::gui::Button>>& buttons,
                                             const std::shared_ptr<tessel::scene::NodeContainer>& glowParent,
                                             Activation activation, ButtonCallback onActivate);
    static std::unique_ptr<MenuFocus> createOverRows(const std::vector<Row>& rows, RowLook look,
                                                     Activation activation, RowCallback onActivate);

private:
    struct Entry
    {
        std::shared_ptr<tessel::gui::Button> button; // empty for a row
        Row nodes;
        tessel::Vector2 scale;
        tessel::Color captionColor;
    };

    bool handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event);
    bool handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event);
    bool handleMouse(const std::shared_ptr<tessel::MouseEvent>& event);
    void followPointer(const tessel::Vector2& screenPosition);
    void start(Activation newActivation, RowCallback onActivate);
    void activate();
    void highlight(std::size_t index, bool on);
    void placeGlow(const Entry& entry);

    std::shared_ptr<tessel::EventHandler> eventHandler;
    std::vector<Entry> entries;
    std::shared_ptr<tessel::scene::Sprite> glow;
    std::size_t focused = 0;
    Activation activation;
    RowCallback activateEntry;
    RowLook look;
    ButtonCallback onFocus;
    std::function<void(Direction)> onEdge;
};
} // namespace Grimvale
