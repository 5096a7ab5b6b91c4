#pragma once

#include "controllers/GameController.h"

namespace Grimvale
{
// An external push-button device. Nothing registers such devices yet, so none is ever made;
// a device driver would call press and release directly.
class ButtonController : public GameController
{
public:
    static std::shared_ptr<ButtonController> create(void* device, const std::weak_ptr<GameScene>& owner);

    ButtonController(void* buttonDevice, const std::weak_ptr<GameScene>& owner);

    void* getDevice() const { return device; }

private:
    void* device = nullptr;
};
} // namespace Grimvale
