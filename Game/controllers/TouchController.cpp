/*
 * Turns touch events into presses and releases, following the first touch until it ends.
 */
#include "controllers/TouchController.h"

namespace Grimvale
{
std::shared_ptr<TouchController> TouchController::create(const std::weak_ptr<GameScene>& owner)
{
    return std::make_shared<TouchController>(owner);
}

TouchController::TouchController(const std::weak_ptr<GameScene>& owner)
    : EventController(ControllerKind::TOUCH, owner)
{
    eventHandler->touchHandler = [this](const auto& event, const tessel::Sender&)
    { return handleTouch(*event); };
    registerHandler();
}

bool TouchController::handleTouch(const tessel::TouchEvent& event)
{
    // A touch that starts while another is followed is ignored. Its end does not match touchId, so
    // it cannot release the followed touch.
    if (event.type == tessel::TOUCH_STARTED && !following)
    {
        following = true;
        touchId = event.touchId;
        press();
    }
    else if (event.type == tessel::TOUCH_ENDED && following && event.touchId == touchId)
    {
        release();
        following = false;
    }
    return true;
}
} // namespace Grimvale
