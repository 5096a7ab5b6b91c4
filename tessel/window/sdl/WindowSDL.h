#pragma once

#include "tessel/window/Window.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

namespace tessel
{
// The game's window on SDL with an OpenGL 3.3 core context. Size changes reported by SDL
// reach the base setSize, focus changes the base setFocused; minimising reports no size.
class WindowSDL : public Window
{
public:
    using Window::Window;
    ~WindowSDL() override;

    // Hides the window; the window and its context live on until the window is destroyed, so
    // resources released after the engine's end still find their context.
    void close() override;
    // Resizes the window so that its client area has the new size, then the base.
    void setSize(const Size2& newSize) override;
    void setTitle(const std::string& newTitle) override;
    bool init() override;

    // From the event pump.
    void handleWindowEvent(const SDL_WindowEvent& event);

    SDL_Window* getNativeWindow() const { return window; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};
} // namespace tessel
