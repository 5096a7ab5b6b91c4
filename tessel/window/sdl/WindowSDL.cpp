/*
 * Backs Window with an SDL window and its OpenGL 3.3 core context, and passes SDL's focus and size
 * notices on to the base class. init creates the window hidden, makes the context and shows the
 * window. Only then does it let the base class initialise the renderer, so the renderer starts
 * with a context in place.
 */
#include "tessel/window/sdl/WindowSDL.h"

#include "tessel/core/Log.h"

#include <SDL2/SDL.h>

namespace tessel
{
namespace
{
int toPixels(float extent)
{
    return extent > 0.0F ? static_cast<int>(extent) : 0;
}

void requestCoreContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
} // namespace

WindowSDL::~WindowSDL()
{
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
}

bool WindowSDL::init()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        log("Failed to initialise SDL video: %s", SDL_GetError());
        return false;
    }
    // SDL reads these GL attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    requestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              toPixels(size.width), toPixels(size.height), flags);
    if (!window)
    {
        log("Failed to create window: %s", SDL_GetError());
        return false;
    }
    // If context creation fails, the window is kept and later destroyed by the destructor.
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        log("Failed to create the OpenGL context: %s", SDL_GetError());
        return false;
    }
    SDL_ShowWindow(window);
    if (fullscreen)
    {
        // Desktop full screen takes the display's size, whatever was asked for.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        size = Size2(static_cast<float>(width), static_cast<float>(height));
    }
    return Window::init();
}

void WindowSDL::close()
{
    if (window)
        SDL_HideWindow(window);
}

void WindowSDL::setSize(const Size2& newSize)
{
    // SDL is resized before the base call because the base stores the new size, after which this
    // comparison would see no change.
    if (window && !(newSize == size))
        SDL_SetWindowSize(window, toPixels(newSize.width), toPixels(newSize.height));
    Window::setSize(newSize);
}

void WindowSDL::setTitle(const std::string& newTitle)
{
    if (window && newTitle != title)
        SDL_SetWindowTitle(window, newTitle.c_str());
    Window::setTitle(newTitle);
}

void WindowSDL::handleWindowEvent(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST || event.event == SDL_WINDOWEVENT_FOCUS_GAINED)
    {
        setFocused(event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        return;
    }
    if (event.event != SDL_WINDOWEVENT_SIZE_CHANGED)
        return;
    // Size notices while minimised are ignored, so the game keeps its last usable size.
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED))
        return;
    // The base setter is called directly. SDL already has this size, so WindowSDL::setSize would
    // only ask SDL for it again.
    Window::setSize(Size2(static_cast<float>(event.data1), static_cast<float>(event.data2)));
}
} // namespace tessel
