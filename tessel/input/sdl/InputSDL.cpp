/*
 * Dispatches SDL events by type to handlers that translate them and call the Input base's key,
 * mouse, touch and gamepad operations. Window-pixel positions are converted through the renderer
 * to clip space, or passed through unchanged when there is no renderer. Controllers live in the
 * base's gamepad slots and are found again by their SDL instance id, which button and axis events
 * carry, while added events carry a device index instead. Mouse events that SDL synthesises from
 * touches are dropped, so each touch is reported once.
 */
#include "tessel/input/sdl/InputSDL.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/input/sdl/EventTranslationSDL.h"
#include "tessel/input/sdl/GamepadSDL.h"
#include "tessel/video/Renderer.h"

#include <SDL2/SDL.h>

namespace tessel::input
{
void InputSDL::setCursorVisible(bool visible)
{
    Input::setCursorVisible(visible);
    // SDL hides the cursor over the window only; over the frame the system's cursors remain.
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void InputSDL::handleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(event.button);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(event.motion);
        break;
    case SDL_MOUSEWHEEL:
        handleMouseWheel(event.wheel);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        handleTouch(event.tfinger);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        addController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        removeController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Events for a controller that is in no slot, for example one that was never opened
        // because all slots were full, find nothing and are dropped.
        if (const auto gamepad = findController(event.cbutton.which))
            gamepad->handleButton(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                                  event.cbutton.state == SDL_PRESSED);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (const auto gamepad = findController(event.caxis.which))
            gamepad->handleAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
        break;
    default:
        break;
    }
}

Vector2 InputSDL::toClipSpace(float x, float y) const
{
    const auto& renderer = theEngine().getRenderer();
    return renderer ? renderer->windowToClipSpace(Vector2(x, y)) : Vector2(x, y);
}

void InputSDL::handleKey(const SDL_KeyboardEvent& event)
{
    const KeyboardKey key = translateKey(event.keysym.sym, event.keysym.scancode);
    // The mouse mask is 0, so key reports never carry mouse-button flags.
    const uint32_t modifiers = translateModifiers(event.keysym.mod, 0);
    // Auto-repeat arrives as further key-downs; the base reports them as KEY_REPEATED.
    if (event.type == SDL_KEYDOWN)
        keyDown(key, modifiers);
    else
        keyUp(key, modifiers);
}

void InputSDL::handleMouseButton(const SDL_MouseButtonEvent& event)
{
    // SDL mirrors touches as mouse events; the touch events already report them.
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    // Buttons beyond X2 are not reported at all.
    const MouseButton button = translateMouseButton(event.button);
    if (button == MouseButton::NONE)
        return;
    const Vector2 position = toClipSpace(static_cast<float>(event.x), static_cast<float>(event.y));
    // The modifiers are SDL's state when the event is handled, not values stored in the event.
    const uint32_t modifiers = translateModifiers(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
    if (event.type == SDL_MOUSEBUTTONDOWN)
        mouseDown(button, position, modifiers);
    else
        mouseUp(button, position, modifiers);
}

void InputSDL::handleMouseMotion(const SDL_MouseMotionEvent& event)
{
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    const Vector2 position = toClipSpace(static_cast<float>(event.x), static_cast<float>(event.y));
    // Motion events carry their own button mask, so event.state is used instead of a fresh query.
    mouseMove(position, translateModifiers(SDL_GetModState(), event.state));
}

void InputSDL::handleMouseWheel(const SDL_MouseWheelEvent& event)
{
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    const Vector2 scroll =
        translateWheel(event.preciseX, event.preciseY, event.direction == SDL_MOUSEWHEEL_FLIPPED);
    const uint32_t modifiers = translateModifiers(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
    // Wheel events are reported at the base's stored cursorPosition rather than at a position
    // taken from the event.
    mouseScroll(scroll, cursorPosition, modifiers);
}

void InputSDL::handleTouch(const SDL_TouchFingerEvent& event)
{
    const auto& renderer = theEngine().getRenderer();
    // Without a renderer a 1 × 1 size leaves the normalised value unchanged. With an 800-wide
    // renderer, x = 0.5 becomes 400 before the clip-space conversion.
    const Size2 size = renderer ? renderer->getSize() : Size2(1.0F, 1.0F);
    // Finger positions come normalised to the window.
    const Vector2 position = toClipSpace(event.x * size.width, event.y * size.height);
    const auto touchId = static_cast<uint64_t>(event.fingerId);
    if (event.type == SDL_FINGERDOWN)
        touchBegin(touchId, position);
    else if (event.type == SDL_FINGERUP)
        touchEnd(touchId, position);
    else
        touchMove(touchId, position);
}

void InputSDL::addController(int deviceIndex)
{
    // Joysticks that SDL cannot treat as game controllers are ignored.
    if (!SDL_IsGameController(deviceIndex))
        return;
    // Takes the lowest empty slot; the slot number also becomes the pad's player index.
    std::size_t slot = 0;
    while (slot < GAMEPAD_SLOTS && getGamepad(slot))
        ++slot;
    if (slot == GAMEPAD_SLOTS)
        return; // four players at most
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
    {
        log("Failed to open gamepad %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const auto instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // The new handle is closed, so each pad keeps exactly one GamepadSDL.
    if (findController(instanceId))
    {
        // Already connected (SDL reports present pads again after the subsystem starts).
        SDL_GameControllerClose(controller);
        return;
    }
    auto gamepad = std::make_shared<GamepadSDL>(static_cast<int32_t>(slot), controller);
    // The pad is put in its slot before its current state is read, so buttons already held are
    // reported after it is connected.
    connectGamepad(slot, gamepad);
    gamepad->readCurrentState();
}

void InputSDL::removeController(SDL_JoystickID instanceId)
{
    // Every slot is checked, so any slot whose pad has this instance id is disconnected.
    for (std::size_t slot = 0; slot < GAMEPAD_SLOTS; ++slot)
    {
        const auto gamepad = std::dynamic_pointer_cast<GamepadSDL>(getGamepad(slot));
        if (gamepad && gamepad->getInstanceId() == instanceId)
            disconnectGamepad(slot);
    }
}

// The dynamic cast skips slots holding other kinds of Gamepad. The first match is returned, or
// null when no pad matches.
std::shared_ptr<GamepadSDL> InputSDL::findController(SDL_JoystickID instanceId) const
{
    for (std::size_t slot = 0; slot < GAMEPAD_SLOTS; ++slot)
    {
        auto gamepad = std::dynamic_pointer_cast<GamepadSDL>(getGamepad(slot));
        if (gamepad && gamepad->getInstanceId() == instanceId)
            return gamepad;
    }
    return nullptr;
}
} // namespace tessel::input
