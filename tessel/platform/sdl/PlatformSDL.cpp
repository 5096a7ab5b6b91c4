#include "tessel/platform/sdl/PlatformSDL.h"

#include "tessel/input/Input.h"
#include "tessel/video/Renderer.h"
#include "tessel/window/Window.h"

#include <atomic>
#include <csignal>

namespace tessel
{
namespace
{
std::atomic<bool> quitRequested{false};

void requestQuit(int /*signal*/)
{
    quitRequested = true;
}
} // namespace

std::unique_ptr<Platform> Platform::create()
{
    return std::make_unique<PlatformSDL>();
}

PlatformSDL::PlatformSDL()
{
    std::signal(SIGINT, requestQuit);
    std::signal(SIGTERM, requestQuit);
}

std::shared_ptr<Window> PlatformSDL::createWindow(const Settings& settings)
{
    return std::make_shared<Window>(settings.size, settings.resizable, settings.fullscreen, settings.title);
}

std::shared_ptr<input::Input> PlatformSDL::createInput(const Settings& /*settings*/)
{
    return std::make_shared<input::Input>();
}

std::shared_ptr<video::Renderer> PlatformSDL::createRenderer(const Settings& /*settings*/)
{
    return std::make_shared<video::Renderer>();
}

bool PlatformSDL::pollEvents()
{
    return !quitRequested;
}
} // namespace tessel
