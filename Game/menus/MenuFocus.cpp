/*
 * Moves a highlight over a menu's entries with the keyboard, a gamepad or the mouse pointer. Each
 * entry is either a button, highlighted here by scale, caption colour and a glow sprite, or a row
 * of nodes, highlighted by a look callback the caller supplies. create and createOverRows build
 * the entries. Then start highlights the current entry and registers an event handler with the
 * engine's dispatcher; the destructor removes it again. Directions pick the nearest entry ahead,
 * activation keys or buttons call back with the focused entry, and pointer movement focuses the
 * entry under the pointer. Because the handlers capture this, the focus must stay alive until the
 * destructor unregisters them.
 */
#include "menus/MenuFocus.h"

#include "menus/MenuLayer.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Grimvale
{
namespace
{
// How much farther a button off to the side counts than one straight ahead: a grid's neighbour
// in the same row or column wins over a nearer one diagonally.
constexpr float SIDEWAYS_WEIGHT = 2.0F;
// The glow reaches this far beyond the button's own box.
constexpr float GLOW_MARGIN = 1.5F;

// A linear search; activation lists hold only a few keys.
bool contains(const std::vector<tessel::KeyboardKey>& keys, tessel::KeyboardKey key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool contains(const std::vector<tessel::GamepadButton>& buttons, tessel::GamepadButton button)
{
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// Distance along the direction (positive ahead) and across it.
std::pair<float, float> split(const tessel::Vector2& offset, MenuFocus::Direction direction)
{
    switch (direction)
    {
    case MenuFocus::Direction::LEFT:
        return {-offset.x, offset.y};
    case MenuFocus::Direction::RIGHT:
        return {offset.x, offset.y};
    case MenuFocus::Direction::UP:
        return {offset.y, offset.x};
    case MenuFocus::Direction::DOWN:
    default:
        return {-offset.y, offset.x};
    }
}
} // namespace

const tessel::Color MenuFocus::FOCUS_CAPTION_COLOR(255, 236, 179, 255);
const char* const MenuFocus::GLOW_PICTURE = "menu_focus_glow.png";

// Returns null when no non-null button was given or the glow has no parent.
std::unique_ptr<MenuFocus> MenuFocus::create(const std::vector<std::shared_ptr<tessel::gui::Button>>& buttons,
                                             const std::shared_ptr<tessel::scene::NodeContainer>& glowParent,
                                             Activation activation, ButtonCallback onActivate)
{
    auto focus = std::make_unique<MenuFocus>();
    if (!focus->init(buttons, glowParent, std::move(activation), std::move(onActivate)))
        return nullptr;
    return focus;
}

std::unique_ptr<MenuFocus> MenuFocus::createOverRows(const std::vector<Row>& rows, RowLook look,
                                                     Activation activation, RowCallback onActivate)
{
    auto focus = std::make_unique<MenuFocus>();
    if (!focus->initRows(rows, std::move(look), std::move(activation), std::move(onActivate)))
        return nullptr;
    return focus;
}

// The handler's lambdas point at this object, so they must be unregistered before it is freed. The
// dispatcher is checked because the engine may no longer have one.
MenuFocus::~MenuFocus()
{
    if (eventHandler)
        if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
            dispatcher->removeEventHandler(eventHandler);
}

// Null buttons are skipped. Each entry records the button's own scale and caption colour, so
// highlight can restore them; buttons without a label keep white.
bool MenuFocus::init(const std::vector<std::shared_ptr<tessel::gui::Button>>& newButtons,
                     const std::shared_ptr<tessel::scene::NodeContainer>& glowParent,
                     Activation newActivation, ButtonCallback onActivate)
{
    for (const auto& button : newButtons)
    {
        if (!button)
            continue;
        Entry entry{button, {button}, button->getScale(), tessel::Color::WHITE};
        if (const auto& label = button->getLabel())
            entry.captionColor = label->getColor();
        entries.push_back(std::move(entry));
    }
    if (entries.empty() || !glowParent)
        return false;
    // A missing picture only loses the glow; the focus still shows by caption and size.
    glow = tessel::scene::Sprite::createFromFile(GLOW_PICTURE, false);
    if (glow)
    {
        glow->setPickable(false);
        glowParent->addChild(glow);
    }
    // Adapts the button callback to the index-based one. The focused button is looked up at the
    // time of activation, not when the focus is built.
    start(std::move(newActivation),
          [this, activateButton = std::move(onActivate)](std::size_t index)
          {
              // Held here: the menu activated may let go of this focus.
              const auto button = entries[index].button;
              if (activateButton)
                  activateButton(button);
          });
    return true;
}

// A row left empty after dropping null nodes fails the whole build. Row entries have no button, so
// they need a look; that is why a missing look also fails.
bool MenuFocus::initRows(const std::vector<Row>& rows, RowLook newLook, Activation newActivation,
                         RowCallback onActivate)
{
    for (const auto& row : rows)
    {
        Entry entry{nullptr, {}, tessel::Vector2(1.0F, 1.0F), tessel::Color::WHITE};
        for (const auto& node : row)
            if (node)
                entry.nodes.push_back(node);
        if (entry.nodes.empty())
            return false;
        entries.push_back(std::move(entry));
    }
    if (entries.empty() || !newLook)
        return false;
    look = std::move(newLook);
    start(std::move(newActivation), std::move(onActivate));
    return true;
}

// Highlights the starting entry before events arrive, so the menu shows a focus from its first
// frame.
void MenuFocus::start(Activation newActivation, RowCallback onActivate)
{
    activation = std::move(newActivation);
    activateEntry = std::move(onActivate);
    highlight(focused, true);

    eventHandler = std::make_shared<tessel::EventHandler>();
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return handleKey(event); };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return handleGamepad(event); };
    eventHandler->mouseHandler = [this](const auto& event, const tessel::Sender&)
    { return handleMouse(event); };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);
}

// Sizes the glow to the button's box times its current scale times GLOW_MARGIN. A box of 100x40 at
// scale 1.2 with a 64x32 glow picture gives glow scales 2.8125 and 2.25. The max(1) guards against
// dividing by a zero-sized glow picture.
void MenuFocus::placeGlow(const Entry& entry)
{
    const auto& box = entry.button->getBoundingBox();
    if (!glow || box.isEmpty())
        return;
    const auto& glowBox = glow->getBoundingBox();
    const float glowWidth = std::max(1.0F, glowBox.max.x - glowBox.min.x);
    const float glowHeight = std::max(1.0F, glowBox.max.y - glowBox.min.y);
    const tessel::Vector2 scale = entry.button->getScale();
    glow->setScale(tessel::Vector2((box.max.x - box.min.x) * scale.x * GLOW_MARGIN / glowWidth,
                                   (box.max.y - box.min.y) * scale.y * GLOW_MARGIN / glowHeight));
    // The box centre is in the button's unscaled space. It is scaled before being added to the
    // button's position, so the glow stays centred on scaled buttons.
    const tessel::Vector2 centre((box.min.x + box.max.x) / 2.0F, (box.min.y + box.max.y) / 2.0F);
    glow->setPosition(entry.button->getPosition() + tessel::Vector2(centre.x * scale.x, centre.y * scale.y));
}

// When a look is set, the caller handles every highlight, so button entries are left untouched.
void MenuFocus::highlight(std::size_t index, bool on)
{
    if (look)
    {
        look(index, on);
        return;
    }
    const Entry& entry = entries[index];
    // Focusing sets the scale before placeGlow runs, so the glow is sized to the enlarged button,
    // not its resting size.
    entry.button->setScale(on ? entry.scale * FOCUS_SCALE : entry.scale);
    if (const auto& label = entry.button->getLabel())
        label->setColor(on ? FOCUS_CAPTION_COLOR : entry.captionColor);
    if (on)
        placeGlow(entry);
}

// Does nothing for a null or unknown button. Row entries never match, because their button is
// null.
void MenuFocus::focus(const std::shared_ptr<tessel::gui::Button>& button)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (button && entries[i].button == button)
        {
            focusRow(i);
            return;
        }
}

// Out-of-range rows are ignored. onFocus is still called when the row is already focused, so
// listeners can refresh.
void MenuFocus::focusRow(std::size_t row)
{
    if (row >= entries.size())
        return;
    if (row != focused)
    {
        highlight(focused, false);
        focused = row;
        highlight(focused, true);
    }
    if (onFocus)
        onFocus(entries[focused].button);
}

// Null for row entries, which have no button.
const std::shared_ptr<tessel::gui::Button>& MenuFocus::getFocused() const
{
    return entries[focused].button;
}

bool MenuFocus::isHighlighted(const std::shared_ptr<tessel::gui::Button>& button) const
{
    return getFocused() == button;
}

// Compares entry positions by their first node only. From (0,0) going RIGHT, (200,0) scores 200
// and (100,80) scores 100 + 2*80 = 260, so the entry in the same row wins. Ties go to the lower
// index, because only a strictly lower score replaces the best. When nothing lies ahead, onEdge is
// told and the focus stays put.
bool MenuFocus::move(Direction direction)
{
    const tessel::Vector2 from = entries[focused].nodes.front()->getPosition();
    float bestScore = std::numeric_limits<float>::max();
    std::size_t best = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const auto [ahead, across] = split(entries[i].nodes.front()->getPosition() - from, direction);
        if (i == focused || ahead <= 0.0F)
            continue;
        const float score = ahead + SIDEWAYS_WEIGHT * std::fabs(across);
        if (score < bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    if (best == entries.size())
    {
        // A copy: the listener may change what the focus shows, this focus included.
        if (const auto edge = onEdge)
            edge(direction);
        return false;
    }
    focusRow(best);
    return true;
}

std::optional<MenuFocus::Direction> MenuFocus::directionOf(tessel::KeyboardKey key)
{
    switch (key)
    {
    case tessel::KeyboardKey::LEFT:
        return Direction::LEFT;
    case tessel::KeyboardKey::RIGHT:
        return Direction::RIGHT;
    case tessel::KeyboardKey::UP:
        return Direction::UP;
    case tessel::KeyboardKey::DOWN:
        return Direction::DOWN;
    default:
        return std::nullopt;
    }
}

// The D-pad and the left stick steer the same way.
std::optional<MenuFocus::Direction> MenuFocus::directionOf(tessel::GamepadButton button)
{
    switch (button)
    {
    case tessel::GamepadButton::DPAD_LEFT:
    case tessel::GamepadButton::LEFT_STICK_LEFT:
        return Direction::LEFT;
    case tessel::GamepadButton::DPAD_RIGHT:
    case tessel::GamepadButton::LEFT_STICK_RIGHT:
        return Direction::RIGHT;
    case tessel::GamepadButton::DPAD_UP:
    case tessel::GamepadButton::LEFT_STICK_UP:
        return Direction::UP;
    case tessel::GamepadButton::DPAD_DOWN:
    case tessel::GamepadButton::LEFT_STICK_DOWN:
        return Direction::DOWN;
    default:
        return std::nullopt;
    }
}

void MenuFocus::activate()
{
    // A copy: the menu activated may let go of this focus before the call returns.
    const RowCallback callback = activateEntry;
    if (callback)
        callback(focused);
}

// Activation reacts only to a first press, never to a repeat. Arrow keys also act on repeats, so
// holding one keeps moving.
bool MenuFocus::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    // Alt+Enter belongs to the window (full screen).
    if (event->type == tessel::KEY_PRESSED && contains(activation.keys, event->key) &&
        !(event->modifiers & tessel::ALT_DOWN))
        activate();
    else if (event->type == tessel::KEY_PRESSED || event->type == tessel::KEY_REPEATED)
        if (const auto direction = directionOf(event->key))
            move(*direction);
    return true;
}

// Only button presses count; releases and other gamepad events are ignored.
bool MenuFocus::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    if (event->type != tessel::GAMEPAD_BUTTON || !event->pressed)
        return true;
    if (contains(activation.buttons, event->button))
        activate();
    else if (const auto direction = directionOf(event->button))
        move(*direction);
    return true;
}

// Only pointer movement changes the focus here; clicks are left to the menu's buttons.
bool MenuFocus::handleMouse(const std::shared_ptr<tessel::MouseEvent>& event)
{
    if (event->type == tessel::MOUSE_MOVED)
        followPointer(event->position);
    return true;
}

// Walks the entries from last to first, so where entries overlap, the later one takes the focus. A
// hit on the already focused entry stops the search without calling focusRow.
void MenuFocus::followPointer(const tessel::Vector2& screenPosition)
{
    // Hit-tested here rather than through the buttons' pointer events, which locked buttons never get.
    for (std::size_t i = entries.size(); i-- > 0;)
        for (const auto& node : entries[i].nodes)
            if (isPointerOver(node, screenPosition))
            {
                if (i != focused)
                    focusRow(i);
                return;
            }
}
} // namespace Grimvale
