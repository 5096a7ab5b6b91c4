#pragma once

#include "controllers/GameController.h"
#include "tessel/events/EventHandler.h"

#include <memory>

namespace Grimvale
{
// A controller fed by the event dispatcher: registers its handler on creation and removes it
// when destroyed.
class EventController : public GameController
{
public:
    ~EventController() override;

protected:
    EventController(ControllerKind controllerKind, const std::weak_ptr<GameScene>& owner);
    void registerHandler();

    std::shared_ptr<tessel::EventHandler> eventHandler;
};
} // namespace Grimvale
