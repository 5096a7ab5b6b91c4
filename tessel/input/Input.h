#pragma once

#include "tessel/core/Noncopyable.h"
#include "tessel/events/Event.h"
#include "tessel/math/Vector2.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tessel::scene
{
class Node;
}

namespace tessel::input
{
class Gamepad;

constexpr std::size_t GAMEPAD_SLOTS = 4;

// Turns platform input into events: keeps key and button states, posts keyboard, mouse, touch
// and gamepad events, and the UI events for the node under the pointer. Platform classes derive
// from it and only translate; everything they report goes through these operations, so
// scripted input takes exactly the road of real input.
class Input : public Noncopyable, public std::enable_shared_from_this<Input>
{
public:
    Input() = default;
    virtual ~Input() = default;

    virtual void update() {}
    virtual void setCursorVisible(bool visible) { cursorVisible = visible; }
    virtual bool isCursorVisible() const { return cursorVisible; }
    virtual void startDeviceDiscovery() {}
    virtual void stopDeviceDiscovery() {}

    virtual void keyDown(KeyboardKey key, uint32_t modifiers);
    virtual void keyUp(KeyboardKey key, uint32_t modifiers);
    virtual void mouseDown(MouseButton button, const Vector2& position, uint32_t modifiers);
    virtual void mouseUp(MouseButton button, const Vector2& position, uint32_t modifiers);
    virtual void mouseMove(const Vector2& position, uint32_t modifiers);
    virtual void mouseScroll(const Vector2& scroll, const Vector2& position, uint32_t modifiers);
    virtual void touchBegin(uint64_t touchId, const Vector2& position);
    virtual void touchEnd(uint64_t touchId, const Vector2& position);
    virtual void touchMove(uint64_t touchId, const Vector2& position);
    virtual void touchCancel(uint64_t touchId, const Vector2& position);

    // Gamepad slots: connecting posts GAMEPAD_CONNECTED, disconnecting GAMEPAD_DISCONNECTED.
    void connectGamepad(std::size_t slot, const std::shared_ptr<Gamepad>& gamepad);
    void disconnectGamepad(std::size_t slot);
    std::shared_ptr<Gamepad> getGamepad(std::size_t slot) const;

    bool isKeyboardKeyDown(KeyboardKey key) const;
    bool isMouseButtonDown(MouseButton button) const;
    const Vector2& getCursorPosition() const { return cursorPosition; }

protected:
    void post(const std::shared_ptr<Event>& event);
    void postMouseEvent(EventType type, MouseButton button, const Vector2& position, const Vector2& scroll,
                        uint32_t modifiers);
    void postTouchEvent(EventType type, uint64_t touchId, const Vector2& position);
    void postGamepadEvent(EventType type, const std::shared_ptr<Gamepad>& gamepad);
    void postUIEvent(EventType type, const std::shared_ptr<scene::Node>& node, const Vector2& position);
    std::shared_ptr<scene::Node> nodeUnderPointer(const Vector2& position, bool& hasScene) const;

    Vector2 cursorPosition;
    std::array<bool, static_cast<std::size_t>(KeyboardKey::KEY_COUNT)> keyboardKeyStates{};
    std::array<bool, static_cast<std::size_t>(MouseButton::COUNT)> mouseButtonStates{};
    std::weak_ptr<scene::Node> pointerOnNode;
    std::weak_ptr<scene::Node> pointerDownOnNode;
    std::array<std::shared_ptr<Gamepad>, GAMEPAD_SLOTS> gamepads;
    bool cursorVisible = true;
};
} // namespace tessel::input
