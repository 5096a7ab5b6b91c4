/*
 * Turns key events into presses and releases for one key, or for any key when the key is NONE.
 */
#include "controllers/KeyboardController.h"

namespace Grimvale
{
std::shared_ptr<KeyboardController> KeyboardController::create(tessel::KeyboardKey key,
                                                               const std::weak_ptr<GameScene>& owner)
{
    return std::make_shared<KeyboardController>(key, owner);
}

KeyboardController::KeyboardController(tessel::KeyboardKey controllerKey,
                                       const std::weak_ptr<GameScene>& owner)
    : EventController(ControllerKind::KEYBOARD, owner), key(controllerKey)
{
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return handleKey(*event); };
    registerHandler();
}

bool KeyboardController::handleKey(const tessel::KeyboardEvent& event)
{
    if (event.type == tessel::KEY_PRESSED && (key == tessel::KeyboardKey::NONE || event.key == key))
    {
        // With NONE any key presses, so lastKey keeps the key that did. Pressing Space and then
        // Enter leaves only Enter's release able to let go.
        lastKey = event.key;
        press();
    }
    else if (event.type == tessel::KEY_RELEASED && event.key == lastKey)
    {
        release();
    }
    return true;
}
} // namespace Grimvale
