/*
 * Makes button controllers: GameControllers of kind BUTTON that hold an opaque device pointer and
 * are handed out through shared_ptr.
 */
#include "controllers/ButtonController.h"

namespace Grimvale
{
std::shared_ptr<ButtonController> ButtonController::create(void* device,
                                                           const std::weak_ptr<GameScene>& owner)
{
    return std::make_shared<ButtonController>(device, owner);
}

ButtonController::ButtonController(void* buttonDevice, const std::weak_ptr<GameScene>& owner)
    : GameController(ControllerKind::BUTTON, owner), device(buttonDevice)
{
}
} // namespace Grimvale
