/*
 * Declares the controller for the left mouse button, which gets mouse events through the handler
 * its constructor registers.
 */
#pragma once

#include "controllers/EventController.h"

namespace Grimvale
{
// The left mouse button.
class MouseController : public EventController
{
public:
    static std::shared_ptr<MouseController> create(const std::weak_ptr<GameScene>& owner);

    explicit MouseController(const std::weak_ptr<GameScene>& owner);

private:
    bool handleMouse(const tessel::MouseEvent& event);
};
} // namespace Grimvale
