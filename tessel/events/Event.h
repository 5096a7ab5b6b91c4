#pragma once

#include "tessel/events/GamepadButton.h"
#include "tessel/events/KeyboardKey.h"
#include "tessel/events/MouseButton.h"
#include "tessel/math/Size2.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel
{
namespace input
{
class Gamepad;
}

// The dispatcher routes by these ranges: 0-2 keyboard, 3-6 mouse, 7-10 touch, 11-13 gamepad,
// 14-18 window, 19-20 system, 21-25 UI. Anything above 25 is discarded.
enum EventType : int32_t
{
    KEY_PRESSED = 0,
    KEY_RELEASED,
    KEY_REPEATED,
    MOUSE_PRESSED,
    MOUSE_RELEASED,
    MOUSE_WHEEL,
    MOUSE_MOVED,
    TOUCH_STARTED,
    TOUCH_MOVED,
    TOUCH_ENDED,
    TOUCH_CANCELLED,
    GAMEPAD_CONNECTED,
    GAMEPAD_DISCONNECTED,
    GAMEPAD_BUTTON,
    WINDOW_RESIZED,
    WINDOW_RETITLED,
    WINDOW_FULLSCREEN_TOGGLED,
    WINDOW_FOCUS_LOST,
    WINDOW_FOCUS_GAINED,
    MEMORY_WARNING,
    SYSTEM_OTHER,
    POINTER_ENTERED,
    POINTER_LEFT,
    NODE_PRESSED,
    NODE_RELEASED,
    NODE_CLICKED,
    NODE_DRAGGED
};

// Modifier flags; bits 0x08 and 0x10 are never set.
constexpr uint32_t SHIFT_DOWN = 0x01;
constexpr uint32_t ALT_DOWN = 0x02;
constexpr uint32_t CONTROL_DOWN = 0x04;
constexpr uint32_t LEFT_MOUSE_DOWN = 0x20;
constexpr uint32_t RIGHT_MOUSE_DOWN = 0x40;
constexpr uint32_t MIDDLE_MOUSE_DOWN = 0x80;

// Common head of every event record, so that the dispatcher can route a record by its type alone.
struct Event
{
    EventType type = KEY_PRESSED;

    Event() = default;
    explicit Event(EventType eventType) : type(eventType) {}
    virtual ~Event() = default;
};

struct KeyboardEvent : Event
{
    uint32_t modifiers = 0;
    KeyboardKey key = KeyboardKey::NONE;
};

struct MouseEvent : Event
{
    uint32_t modifiers = 0;
    MouseButton button = MouseButton::NONE;
    Vector2 position; // normalised window coordinates, -1 ... 1, y up
    Vector2 scroll;   // wheel notches
};

struct TouchEvent : Event
{
    uint64_t touchId = 0;
    Vector2 position;
};

struct GamepadEvent : Event
{
    std::shared_ptr<input::Gamepad> gamepad;
    GamepadButton button = GamepadButton::NONE;
    bool pressed = false;
    float value = 0.0F;
};

struct WindowEvent : Event
{
    Size2 size;
    std::string title;
    bool fullscreen = false;
    bool focused = true;
};

struct SystemEvent : Event
{
};

struct UIEvent : Event
{
    Vector2 position; // the pointer in the node's local coordinates
};
} // namespace tessel
