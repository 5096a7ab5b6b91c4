#pragma once

#include "tessel/platform/Settings.h"

#include <cstdint>
#include <memory>

namespace tessel
{
class Window;
namespace input
{
class Input;
}

// The seam between the engine and the operating system: it makes the platform's window and input
// manager, and drains the platform's pending events once per frame. Each build compiles exactly
// one implementation, returned by `create`. Renderers come from the table of drivers
// (video::RendererDriver), which has the factories of the back ends this platform compiles.
class Platform
{
public:
    virtual ~Platform() = default;

    // Called by every engine start before anything is made: a headless run picks the drivers
    // that show and play nothing, window or not.
    virtual void prepare(bool /*headless*/) {}
    virtual std::shared_ptr<Window> createWindow(const Settings& settings) = 0;
    virtual std::shared_ptr<input::Input> createInput(const Settings& settings) = 0;
    // Delivers pending platform events to the window and input manager; false once the platform
    // asks the program to quit.
    virtual bool pollEvents() = 0;

    static std::unique_ptr<Platform> create();
};
} // namespace tessel
