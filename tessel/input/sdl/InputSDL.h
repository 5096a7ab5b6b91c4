#pragma once

#include "tessel/input/Input.h"

#include <SDL2/SDL_events.h>

namespace tessel::input
{
class GamepadSDL;

// Translates SDL's keyboard, mouse, touch and game-controller events into the input manager's
// operations, and shows or hides the cursor over the window.
class InputSDL : public Input
{
public:
    InputSDL() = default;
    ~InputSDL() override = default;

    void setCursorVisible(bool visible) override;

    // From the event pump; events of other kinds are ignored.
    void handleEvent(const SDL_Event& event);

private:
    void handleKey(const SDL_KeyboardEvent& event);
    void handleMouseButton(const SDL_MouseButtonEvent& event);
    void handleMouseMotion(const SDL_MouseMotionEvent& event);
    void handleMouseWheel(const SDL_MouseWheelEvent& event);
    void handleTouch(const SDL_TouchFingerEvent& event);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID instanceId);
    std::shared_ptr<GamepadSDL> findController(SDL_JoystickID instanceId) const;
    Vector2 toClipSpace(float x, float y) const;
};
} // namespace tessel::input
