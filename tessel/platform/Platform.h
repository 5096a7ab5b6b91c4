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
namespace video
{
class Renderer;
}

// The seam between the engine and the operating system: it makes the platform's window, input
// manager and renderer, and drains the platform's pending events once per frame. Each build
// compiles exactly one implementation, returned by `create`.
class Platform
{
public:
    virtual ~Platform() = default;

    // Called by every engine start before anything is made: a headless run picks the drivers
    // that show and play nothing, window or not.
    virtual void prepare(bool /*headless*/) {}
    // The driver the platform draws with when nothing else is asked for.
    virtual int32_t getNativeDriver() const = 0;
    virtual std::shared_ptr<Window> createWindow(const Settings& settings) = 0;
    virtual std::shared_ptr<input::Input> createInput(const Settings& settings) = 0;
    virtual std::shared_ptr<video::Renderer> createRenderer(const Settings& settings) = 0;
    // Delivers pending platform events to the window and input manager; false once the platform
    // asks the program to quit.
    virtual bool pollEvents() = 0;

    static std::unique_ptr<Platform> create();
};
} // namespace tessel
