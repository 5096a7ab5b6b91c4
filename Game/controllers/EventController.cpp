/*
 * Base for controllers driven by engine events. Each owns one event handler, which registerHandler
 * adds to the dispatcher and the destructor removes, empties of its callbacks and marks for
 * removal.
 */
#include "controllers/EventController.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"

namespace Grimvale
{
EventController::EventController(ControllerKind controllerKind, const std::weak_ptr<GameScene>& owner)
    : GameController(controllerKind, owner), eventHandler(std::make_shared<tessel::EventHandler>())
{
}

EventController::~EventController()
{
    if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
        dispatcher->removeEventHandler(eventHandler);
    // A handler still queued for removal must not call into a destroyed controller.
    *eventHandler = tessel::EventHandler();
    // The flag is set after the reset, because the assignment above would clear it.
    eventHandler->remove = true;
}

void EventController::registerHandler()
{
    if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
        dispatcher->addEventHandler(eventHandler);
}
} // namespace Grimvale
