/*
 * Turns left mouse button events into presses and releases; every other button is ignored.
 */
#include "controllers/MouseController.h"

namespace Grimvale
{
std::shared_ptr<MouseController> MouseController::create(const std::weak_ptr<GameScene>& owner)
{
    return std::make_shared<MouseController>(owner);
}

MouseController::MouseController(const std::weak_ptr<GameScene>& owner)
    : EventController(ControllerKind::MOUSE, owner)
{
    eventHandler->mouseHandler = [this](const auto& event, const tessel::Sender&)
    { return handleMouse(*event); };
    registerHandler();
}

bool MouseController::handleMouse(const tessel::MouseEvent& event)
{
    if (event.button != tessel::MouseButton::LEFT)
        return true;
    // No button is remembered here: every left press presses and every left release lets go, even
    // one that comes after the timeout already gave up the press.
    if (event.type == tessel::MOUSE_PRESSED)
        press();
    else if (event.type == tessel::MOUSE_RELEASED)
        release();
    return true;
}
} // namespace Grimvale
