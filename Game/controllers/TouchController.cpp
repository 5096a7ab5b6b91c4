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
    if (event.type == tessel::TOUCH_STARTED && touchId == 0)
    {
        touchId = event.touchId;
        press();
    }
    else if (event.type == tessel::TOUCH_ENDED && touchId != 0 && event.touchId == touchId)
    {
        release();
        touchId = 0;
    }
    return true;
}
} // namespace Grimvale
