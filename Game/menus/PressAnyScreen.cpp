/*
 * Sends every kind of input to onAnyPress, one call per press. Key presses count but not repeats,
 * pad presses but not releases, mouse presses, and touches only when the finger lifts.
 */
#include "menus/PressAnyScreen.h"

namespace Grimvale
{
void PressAnyScreen::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    if (event->type == tessel::KEY_PRESSED)
        onAnyPress();
}

void PressAnyScreen::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    if (event->type == tessel::GAMEPAD_BUTTON && event->pressed)
        onAnyPress();
}

void PressAnyScreen::handleMouse(const std::shared_ptr<tessel::MouseEvent>& event)
{
    if (event->type == tessel::MOUSE_PRESSED)
        onAnyPress();
}

void PressAnyScreen::handleTouch(const std::shared_ptr<tessel::TouchEvent>& event)
{
    if (event->type == tessel::TOUCH_ENDED)
        onAnyPress();
}
} // namespace Grimvale
