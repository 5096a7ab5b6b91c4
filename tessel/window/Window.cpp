/*
 * Holds the window's size, full-screen, focus and title state. On each real change it updates the
 * renderer and the scene projection where needed, then posts a WindowEvent carrying a snapshot of
 * all of them. Unchanged values return early, so no event is posted for them.
 */
#include "tessel/window/Window.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/video/Renderer.h"

namespace tessel
{
Window::Window(const Size2& initialSize, bool isResizable, bool isFullscreen, const std::string& initialTitle)
    : size(initialSize), resizable(isResizable), fullscreen(isFullscreen), title(initialTitle)
{
}

bool Window::init()
{
    const auto& renderer = theEngine().getRenderer();
    // Fails when the engine has no renderer.
    return renderer && renderer->init(size, fullscreen);
}

void Window::setSize(const Size2& newSize)
{
    if (newSize == size)
        return;
    size = newSize;
    // The renderer is resized before the projection is recomputed and before listeners hear of it,
    // so both see the new size.
    if (const auto& renderer = theEngine().getRenderer())
        renderer->setSize(size);
    if (const auto& sceneManager = theEngine().getSceneManager())
        sceneManager->updateProjection();
    postWindowEvent(WINDOW_RESIZED);
}

bool Window::handleFullscreenKey(KeyboardKey key, bool altHeld, bool pressed, bool repeated)
{
    const bool altEnter = key == KeyboardKey::RETURN && altHeld;
    if (key != KeyboardKey::F11 && !altEnter)
        return false;
    // Releases and repeats still return true, so the key never reaches the game.
    if (pressed && !repeated)
        setFullscreen(!fullscreen);
    return true;
}

void Window::setFullscreen(bool newFullscreen)
{
    if (newFullscreen == fullscreen)
        return;
    fullscreen = newFullscreen;
    if (const auto& renderer = theEngine().getRenderer())
        renderer->setFullscreen(fullscreen);
    postWindowEvent(WINDOW_FULLSCREEN_TOGGLED);
}

void Window::setFocused(bool newFocused)
{
    if (newFocused == focused)
        return;
    focused = newFocused;
    postWindowEvent(focused ? WINDOW_FOCUS_GAINED : WINDOW_FOCUS_LOST);
}

void Window::setTitle(const std::string& newTitle)
{
    if (newTitle == title)
        return;
    title = newTitle;
    postWindowEvent(WINDOW_RETITLED);
}

void Window::postWindowEvent(EventType type)
{
    const auto& dispatcher = theEngine().getEventDispatcher();
    if (!dispatcher)
        return;
    // Each event copies the current state. Without a dispatcher the change goes unreported.
    auto event = std::make_shared<WindowEvent>();
    event->type = type;
    event->size = size;
    event->title = title;
    event->fullscreen = fullscreen;
    event->focused = focused;
    dispatcher->dispatchEvent(event, theEngine().getRenderer());
}
} // namespace tessel
