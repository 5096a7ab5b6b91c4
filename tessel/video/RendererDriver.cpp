/*
 * Lists the renderer drivers in one table built on first use; the macros null the factory of a
 * back end its platform does not build. named finds a driver by name; standard picks the first
 * that draws and is available. listNames joins the names with commas, optionally only the
 * available ones.
 */
#include "tessel/video/RendererDriver.h"

#include "tessel/video/Renderer.h"

// A back end's factory in the builds of its platform; the other builds do not compile the back end.
#if TESSEL_PLATFORM_SDL
#define IN_SDL_BUILDS(factory) (factory)
#else
// The factory is not named at all here, so the back end's function need not exist in this build.
#define IN_SDL_BUILDS(factory) nullptr
#endif
#if TESSEL_PLATFORM_WIN
#define IN_WIN_BUILDS(factory) (factory)
#else
#define IN_WIN_BUILDS(factory) nullptr
#endif

namespace tessel::video
{
namespace
{
std::shared_ptr<Renderer> makeEmptyRenderer()
{
    return std::make_shared<Renderer>();
}
} // namespace

const std::vector<RendererDriver>& RendererDriver::all()
{
    // Order matters: standard scans from the top, and the empty driver must stay first for its
    // fallback.
    static const std::vector<RendererDriver> drivers = {
        {DRIVER_EMPTY, "empty", "", false, &makeEmptyRenderer},
        {DRIVER_OPENGL, "gl", "SDL", true, IN_SDL_BUILDS(&makeRendererGL)},
        {DRIVER_D3D11, "d3d11", "WIN", true, IN_WIN_BUILDS(&makeRendererD3D11)},
    };
    return drivers;
}

const RendererDriver* RendererDriver::named(const std::string& name)
{
    for (const RendererDriver& driver : all())
        if (name == driver.name)
            return &driver;
    return nullptr;
}

const RendererDriver& RendererDriver::standard()
{
    for (const RendererDriver& driver : all())
        if (driver.draws && driver.isAvailable())
            return driver;
    // No drawing driver is available, so this falls back to the empty driver, a renderer that
    // draws nothing.
    return all().front();
}

std::string RendererDriver::listNames(bool availableOnly)
{
    std::string names;
    for (const RendererDriver& driver : all())
    {
        if (availableOnly && !driver.isAvailable())
            continue;
        names += (names.empty() ? "" : ", ") + std::string(driver.name);
    }
    return names;
}
} // namespace tessel::video
