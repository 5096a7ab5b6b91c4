#pragma once

#include "tessel/core/Noncopyable.h"
#include "tessel/events/Event.h"
#include "tessel/events/KeyboardKey.h"
#include "tessel/math/Size2.h"

#include <string>

namespace tessel
{
// The game's single window: keeps the renderer and the cameras informed of size changes and
// posts window events. This base class has no real window; platform classes derive from it.
class Window : public Noncopyable
{
public:
    Window(const Size2& initialSize, bool isResizable, bool isFullscreen, const std::string& initialTitle);
    virtual ~Window() = default;

    virtual void close() {}
    virtual const Size2& getSize() const { return size; }
    virtual void setSize(const Size2& newSize);
    virtual bool isResizable() const { return resizable; }
    virtual void setFullscreen(bool newFullscreen);
    virtual bool isFullscreen() const { return fullscreen; }
    // F11 and Alt+Enter toggle full screen on every platform, once per press, auto-repeat aside.
    // True when the key belongs to that rule: its presses and releases never reach the game.
    bool handleFullscreenKey(KeyboardKey key, bool altHeld, bool pressed, bool repeated);
    // Whether the window has the keyboard focus; platform classes report changes here, and each
    // change is posted as WINDOW_FOCUS_LOST or WINDOW_FOCUS_GAINED.
    void setFocused(bool newFocused);
    bool isFocused() const { return focused; }
    virtual const std::string& getTitle() const { return title; }
    virtual void setTitle(const std::string& newTitle);
    virtual bool init();

protected:
    void postWindowEvent(EventType type);

    Size2 size;
    bool resizable = false;
    bool fullscreen = false;
    bool focused = true;
    std::string title;
};
} // namespace tessel
