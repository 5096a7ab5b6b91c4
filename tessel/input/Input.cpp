/*
 * Keeps key and mouse-button states and the gamepad slots, and sends every input as an event
 * through the engine's dispatcher with this object as sender. Mouse presses, releases and moves
 * also find the node under the pointer in the current scene and send it UI events. Weak references
 * to the hovered and pressed nodes mean a destroyed node is simply forgotten. Press, drag and
 * release form a sequence: mouseDown remembers the pressed node, mouseMove drags it, and mouseUp
 * releases it and clicks it only if the pointer is still over it.
 */
#include "tessel/input/Input.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/input/Gamepad.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"

namespace tessel::input
{
namespace
{
bool acceptsInput(const std::shared_ptr<scene::Node>& node)
{
    return node && node->isInputEnabled();
}

template <typename States, typename Index> bool validIndex(const States& states, Index index)
{
    const auto i = static_cast<std::size_t>(index);
    // The signed check catches enum values below zero, which would wrap to huge indices as size_t;
    // the size check catches the rest.
    return static_cast<int64_t>(index) >= 0 && i < states.size();
}
} // namespace

void Input::post(const std::shared_ptr<Event>& event)
{
    // Without a dispatcher the event is dropped.
    if (const auto& dispatcher = theEngine().getEventDispatcher())
        dispatcher->dispatchEvent(event, shared_from_this());
}

void Input::keyDown(KeyboardKey key, uint32_t modifiers)
{
    if (!validIndex(keyboardKeyStates, key))
        return;
    auto event = std::make_shared<KeyboardEvent>();
    bool& down = keyboardKeyStates[static_cast<std::size_t>(key)];
    // A second keyDown without a keyUp in between reports KEY_REPEATED instead of KEY_PRESSED.
    event->type = down ? KEY_REPEATED : KEY_PRESSED;
    down = true;
    event->modifiers = modifiers;
    event->key = key;
    post(event);
}

void Input::keyUp(KeyboardKey key, uint32_t modifiers)
{
    if (!validIndex(keyboardKeyStates, key))
        return;
    // The state is cleared before the event goes out, and the release is posted even if the key
    // was not down.
    keyboardKeyStates[static_cast<std::size_t>(key)] = false;
    auto event = std::make_shared<KeyboardEvent>();
    event->type = KEY_RELEASED;
    event->modifiers = modifiers;
    event->key = key;
    post(event);
}

void Input::postMouseEvent(EventType type, MouseButton button, const Vector2& position, const Vector2& scroll,
                           uint32_t modifiers)
{
    auto event = std::make_shared<MouseEvent>();
    event->type = type;
    event->modifiers = modifiers;
    event->button = button;
    event->position = position;
    event->scroll = scroll;
    post(event);
}

std::shared_ptr<scene::Node> Input::nodeUnderPointer(const Vector2& position, bool& hasScene) const
{
    const auto& sceneManager = theEngine().getSceneManager();
    const auto scene = sceneManager ? sceneManager->getScene() : nullptr;
    // Lets callers tell an empty spot (a scene but no node there) from having no scene at all.
    hasScene = scene != nullptr;
    return scene ? scene->findNodeAt(position) : nullptr;
}

void Input::postUIEvent(EventType type, const std::shared_ptr<scene::Node>& node, const Vector2& position)
{
    auto event = std::make_shared<UIEvent>();
    event->type = type;
    // Without a layer or a camera, the screen position is taken as the world position.
    Vector2 world = position;
    if (const auto layer = node->getLayer())
        if (const auto& camera = layer->getCamera())
            world = camera->convertScreenToWorld(position);
    event->position = node->convertWorldToLocal(world);
    if (const auto& dispatcher = theEngine().getEventDispatcher())
        dispatcher->dispatchEvent(event, node);
}

void Input::mouseDown(MouseButton button, const Vector2& position, uint32_t modifiers)
{
    // An out-of-range button is not recorded, but its mouse event is still posted.
    if (validIndex(mouseButtonStates, button))
        mouseButtonStates[static_cast<std::size_t>(button)] = true;
    postMouseEvent(MOUSE_PRESSED, button, position, Vector2(), modifiers);

    bool hasScene = false;
    const auto node = nodeUnderPointer(position, hasScene);
    if (!hasScene)
        return;
    // This is set even when no node, or a node refusing input, is hit, so a press on empty space
    // replaces any earlier pressed node.
    pointerDownOnNode = node;
    if (acceptsInput(node))
        postUIEvent(NODE_PRESSED, node, position);
}

void Input::mouseUp(MouseButton button, const Vector2& position, uint32_t modifiers)
{
    if (validIndex(mouseButtonStates, button))
        mouseButtonStates[static_cast<std::size_t>(button)] = false;
    postMouseEvent(MOUSE_RELEASED, button, position, Vector2(), modifiers);

    bool hasScene = false;
    const auto node = nodeUnderPointer(position, hasScene);
    if (!hasScene)
        return;
    // The release goes to the pressed node wherever the pointer now is; NODE_CLICKED follows only
    // when that node is also the one under the pointer.
    const auto pressedNode = pointerDownOnNode.lock();
    if (acceptsInput(pressedNode))
    {
        postUIEvent(NODE_RELEASED, pressedNode, position);
        if (pressedNode == node)
            postUIEvent(NODE_CLICKED, pressedNode, position);
    }
    // Without a current scene the method returns before this line, so the pressed node stays
    // remembered.
    pointerDownOnNode.reset();
}

void Input::mouseMove(const Vector2& position, uint32_t modifiers)
{
    cursorPosition = position;
    postMouseEvent(MOUSE_MOVED, MouseButton::NONE, position, Vector2(), modifiers);

    bool hasScene = false;
    const auto node = nodeUnderPointer(position, hasScene);
    if (hasScene)
    {
        const auto previous = pointerOnNode.lock();
        // The hovered node is tracked even when it refuses input, so moving off such a node posts
        // no POINTER_LEFT.
        if (node != previous)
        {
            if (acceptsInput(previous))
                postUIEvent(POINTER_LEFT, previous, position);
            pointerOnNode = node;
            if (acceptsInput(node))
                postUIEvent(POINTER_ENTERED, node, position);
        }
    }
    // The pressed node gets NODE_DRAGGED on every move until mouseUp resets it, whether or not a
    // scene is current.
    if (const auto pressedNode = pointerDownOnNode.lock())
        postUIEvent(NODE_DRAGGED, pressedNode, position);
}

void Input::mouseScroll(const Vector2& scroll, const Vector2& position, uint32_t modifiers)
{
    postMouseEvent(MOUSE_WHEEL, MouseButton::NONE, position, scroll, modifiers);
}

void Input::postTouchEvent(EventType type, uint64_t touchId, const Vector2& position)
{
    auto event = std::make_shared<TouchEvent>();
    event->type = type;
    event->touchId = touchId;
    event->position = position;
    post(event);
}

void Input::touchBegin(uint64_t touchId, const Vector2& position)
{
    postTouchEvent(TOUCH_STARTED, touchId, position);
}

void Input::touchEnd(uint64_t touchId, const Vector2& position)
{
    postTouchEvent(TOUCH_ENDED, touchId, position);
}

void Input::touchMove(uint64_t touchId, const Vector2& position)
{
    postTouchEvent(TOUCH_MOVED, touchId, position);
}

void Input::touchCancel(uint64_t touchId, const Vector2& position)
{
    postTouchEvent(TOUCH_CANCELLED, touchId, position);
}

void Input::postGamepadEvent(EventType type, const std::shared_ptr<Gamepad>& gamepad)
{
    auto event = std::make_shared<GamepadEvent>();
    event->type = type;
    event->gamepad = gamepad;
    post(event);
}

void Input::connectGamepad(std::size_t slot, const std::shared_ptr<Gamepad>& gamepad)
{
    // An occupied slot keeps its gamepad; the new one is ignored and no event is posted.
    if (slot >= GAMEPAD_SLOTS || !gamepad || gamepads[slot])
        return;
    gamepads[slot] = gamepad;
    postGamepadEvent(GAMEPAD_CONNECTED, gamepad);
}

void Input::disconnectGamepad(std::size_t slot)
{
    if (slot >= GAMEPAD_SLOTS || !gamepads[slot])
        return;
    // The local copy keeps the gamepad alive for the event after the slot is emptied.
    auto gamepad = std::move(gamepads[slot]);
    gamepads[slot].reset();
    postGamepadEvent(GAMEPAD_DISCONNECTED, gamepad);
}

std::shared_ptr<Gamepad> Input::getGamepad(std::size_t slot) const
{
    // An out-of-range slot gives null instead of indexing past the array.
    return slot < GAMEPAD_SLOTS ? gamepads[slot] : nullptr;
}

bool Input::isKeyboardKeyDown(KeyboardKey key) const
{
    return validIndex(keyboardKeyStates, key) && keyboardKeyStates[static_cast<std::size_t>(key)];
}

bool Input::isMouseButtonDown(MouseButton button) const
{
    return validIndex(mouseButtonStates, button) && mouseButtonStates[static_cast<std::size_t>(button)];
}
} // namespace tessel::input
