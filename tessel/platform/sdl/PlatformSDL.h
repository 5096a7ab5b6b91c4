#pragma once

#include "tessel/platform/Platform.h"

#include <SDL2/SDL_events.h>

namespace tessel
{
// The Linux platform: an SDL window with an OpenGL 3.3 core context (for the OpenGL renderer), SDL
// input and game controllers. Quits on the window's close, SIGINT or SIGTERM.
class PlatformSDL : public Platform
{
public:
    PlatformSDL();
    ~PlatformSDL() override;

    void prepare(bool headless) override;
    std::shared_ptr<Window> createWindow(const Settings& settings) override;
    std::shared_ptr<input::Input> createInput(const Settings& settings) override;
    bool pollEvents() override;

private:
    bool startSDL();
    // F11 and Alt+Enter toggle full screen; true when the key was taken for that.
    bool handleFullscreenKey(const SDL_KeyboardEvent& event);

    bool started = false;
    bool quit = false;
};
} // namespace tessel
