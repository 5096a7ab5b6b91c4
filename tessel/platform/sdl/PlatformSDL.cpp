/*
 * Implements the platform on SDL: signal handlers set a shared quit flag, SDL video and game
 * controllers start on the first createWindow, and pollEvents drains SDL's queue into the engine's
 * window and input. Once a quit event or close request sets quit it stays set. Before SDL starts,
 * polling reports only the signal flag.
 */
#include "tessel/platform/sdl/PlatformSDL.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/input/sdl/EventTranslationSDL.h"
#include "tessel/input/sdl/InputSDL.h"
#include "tessel/window/sdl/WindowSDL.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace tessel
{
namespace
{
// Atomic because signal handlers write it outside the main loop that reads it.
std::atomic<bool> quitRequested{false};

void requestQuit(int /*signal*/)
{
    quitRequested = true;
}

// Headless runs draw into an off-screen surface and play into nothing, unless the environment
// already names the drivers to use.
void chooseHeadlessDrivers()
{
    // The final 0 keeps any value the environment already holds.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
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

void PlatformSDL::prepare(bool headless)
{
    // Before any subsystem starts: a headless run without a window still opens the sound output.
    if (headless)
        chooseHeadlessDrivers();
}

PlatformSDL::~PlatformSDL()
{
    // Shuts down only what a successful startSDL brought up.
    if (started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool PlatformSDL::startSDL()
{
    // Repeat calls return at once, so later windows reuse the running subsystems.
    if (started)
        return true;
    // SDL's own signal handlers would turn Ctrl+C into SDL_QUIT; ours already end the loop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        log("Failed to initialise SDL video: %s", SDL_GetError());
        return false;
    }
    // Game controllers are welcome but not needed to play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log("Failed to initialise SDL game controllers: %s", SDL_GetError());
    started = true;
    return true;
}

std::shared_ptr<Window> PlatformSDL::createWindow(const Settings& settings)
{
    // A null window tells the caller SDL video could not start.
    if (!startSDL())
        return nullptr;
    return std::make_shared<WindowSDL>(settings.size, settings.resizable, settings.fullscreen,
                                       settings.title);
}

std::shared_ptr<input::Input> PlatformSDL::createInput(const Settings& /*settings*/)
{
    return std::make_shared<input::InputSDL>();
}

bool PlatformSDL::handleFullscreenKey(const SDL_KeyboardEvent& event)
{
    const auto& window = theEngine().getWindow();
    return window && window->handleFullscreenKey(input::translateKey(event.keysym.sym, event.keysym.scancode),
                                                 (event.keysym.mod & KMOD_ALT) != 0,
                                                 event.type == SDL_KEYDOWN, event.repeat != 0);
}

bool PlatformSDL::pollEvents()
{
    if (!started)
        return !quitRequested;
    // Null when the engine's window or input is not the SDL kind or not made yet; their events are
    // then dropped.
    const auto window = std::dynamic_pointer_cast<WindowSDL>(theEngine().getWindow());
    const auto input = std::dynamic_pointer_cast<input::InputSDL>(theEngine().getInput());
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            // A close request ends the run instead of reaching the window.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                quit = true;
            else if (window)
                window->handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys taken for full screen never reach input.
            if (!handleFullscreenKey(event.key) && input)
                input->handleEvent(event);
            break;
        default:
            if (input)
                input->handleEvent(event);
            break;
        }
    }
    return !quit && !quitRequested;
}
} // namespace tessel
