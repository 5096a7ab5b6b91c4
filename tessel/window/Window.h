#pragma once

#include "tessel/core/Noncopyable.h"
#include "tessel/events/Event.h"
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
    virtual const std::string& getTitle() const { return title; }
    virtual void setTitle(const std::string& newTitle);
    virtual bool init();

protected:
    void postWindowEvent(EventType type);

    Size2 size;
    bool resizable = false;
    bool fullscreen = false;
    std::string title;
};
} // namespace tessel
