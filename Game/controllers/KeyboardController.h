#pragma once

#include "controllers/EventController.h"
#include "tessel/events/KeyboardKey.h"

namespace Grimvale
{
// One key (or, with NONE, any key); its release needs the key that made the press.
class KeyboardController : public EventController
{
public:
    static std::shared_ptr<KeyboardController> create(tessel::KeyboardKey key,
                                                      const std::weak_ptr<GameScene>& owner);

    KeyboardController(tessel::KeyboardKey controllerKey, const std::weak_ptr<GameScene>& owner);

    tessel::KeyboardKey getKey() const { return key; }

private:
    bool handleKey(const tessel::KeyboardEvent& event);

    tessel::KeyboardKey key;
    tessel::KeyboardKey lastKey = tessel::KeyboardKey::NONE;
};
} // namespace Grimvale
