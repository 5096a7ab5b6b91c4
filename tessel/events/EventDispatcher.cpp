/*
 * Keeps a list of handlers in priority order and a queue of posted events guarded by a mutex.
 * dispatchEvents drains the queue. deliver picks the record type and handler member from the
 * event's type range, and deliverToFamily then calls the handlers in order. While delivery holds
 * pending locked, adds and removes are deferred, and unlock replays them through addEventHandler
 * and removeEventHandler once the handlers have run.
 */
#include "tessel/events/EventDispatcher.h"

#include <algorithm>

namespace tessel
{
void EventDispatcher::addEventHandler(const std::shared_ptr<EventHandler>& handler)
{
    if (pending.isLocked())
    {
        pending.deferAdd(handler);
        return;
    }
    // A handler already in the list is not added a second time.
    if (std::find(eventHandlers.begin(), eventHandlers.end(), handler) != eventHandlers.end())
        return;

    // Clears a removal mark that a deferred removeEventHandler may have left on this handler.
    handler->remove = false;
    eventHandlers.push_back(handler);
    // The sort is stable, so handlers of equal priority run in the order they were added: with
    // priorities 0 and 5 listed, a new -1 goes first and a new 0 lands after the old 0.
    std::stable_sort(eventHandlers.begin(), eventHandlers.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

void EventDispatcher::removeEventHandler(const std::shared_ptr<EventHandler>& handler)
{
    if (pending.isLocked())
    {
        // The mark makes deliverToFamily skip the handler at once, before the deferred removal
        // takes it out of the list.
        handler->remove = true;
        pending.deferRemove(handler);
        return;
    }
    const auto found = std::find(eventHandlers.begin(), eventHandlers.end(), handler);
    if (found != eventHandlers.end())
        eventHandlers.erase(found);
}

void EventDispatcher::dispatchEvent(const std::shared_ptr<Event>& event, const Sender& sender)
{
    // The queue mutex is what lets other threads post while the main thread drains the queue.
    const std::lock_guard<std::mutex> lock(eventQueueMutex);
    eventQueue.emplace_back(event, sender);
}

bool EventDispatcher::popEvent(std::pair<std::shared_ptr<Event>, Sender>& entry)
{
    // The lock is held for one pop only, so a handler that posts an event during delivery does not
    // block on a mutex its own thread still holds.
    const std::lock_guard<std::mutex> lock(eventQueueMutex);
    if (eventQueue.empty())
        return false;
    entry = std::move(eventQueue.front());
    eventQueue.pop_front();
    return true;
}

void EventDispatcher::dispatchEvents()
{
    pending.lock();
    // Handlers may post further events; they are delivered in this same call, after the queued ones.
    std::pair<std::shared_ptr<Event>, Sender> entry;
    while (popEvent(entry))
        deliver(entry.first, entry.second);
    unlock();
}

void EventDispatcher::deliver(const std::shared_ptr<Event>& event, const Sender& sender)
{
    if (!event)
        return;
    const int32_t type = event->type;
    if (type <= KEY_REPEATED)
        deliverToFamily<KeyboardEvent>(event, sender, &EventHandler::keyboardHandler);
    else if (type <= MOUSE_MOVED)
        deliverToFamily<MouseEvent>(event, sender, &EventHandler::mouseHandler);
    else if (type <= TOUCH_CANCELLED)
        deliverToFamily<TouchEvent>(event, sender, &EventHandler::touchHandler);
    else if (type <= GAMEPAD_BUTTON)
        deliverToFamily<GamepadEvent>(event, sender, &EventHandler::gamepadHandler);
    else if (type <= WINDOW_FOCUS_GAINED)
        deliverToFamily<WindowEvent>(event, sender, &EventHandler::windowHandler);
    else if (type <= SYSTEM_OTHER)
        deliverToFamily<SystemEvent>(event, sender, &EventHandler::systemHandler);
    else if (type <= NODE_CLICKED)
        deliverToFamily<UIEvent>(event, sender, &EventHandler::uiHandler);
    // NODE_DRAGGED and anything beyond it reach no handler.
}

template <typename Record, typename Member>
void EventDispatcher::deliverToFamily(const std::shared_ptr<Event>& event, const Sender& sender,
                                      Member member)
{
    // A record whose type does not match its family is dropped rather than misread.
    const auto record = std::dynamic_pointer_cast<Record>(event);
    if (!record)
        return;

    pending.lock();
    for (std::size_t i = 0; i < eventHandlers.size(); ++i)
    {
        // A copy of the pointer keeps the handler alive through its own call.
        const auto handler = eventHandlers[i];
        const auto& callable = (*handler).*member;
        if (handler->remove || !callable)
            continue;
        // A handler returning false ends the walk, so handlers with a higher priority value never
        // see this event.
        if (!callable(record, sender))
            break;
    }
    unlock();
}

void EventDispatcher::unlock()
{
    // Hands each change deferred during delivery back to addEventHandler or removeEventHandler.
    pending.unlock([this](const auto& handler) { addEventHandler(handler); },
                   [this](const auto& handler) { removeEventHandler(handler); });
}
} // namespace tessel
