#pragma once

#include "tessel/core/DeferredChanges.h"
#include "tessel/core/Noncopyable.h"
#include "tessel/events/EventHandler.h"

#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tessel
{
// One queue for every input and window notification. Posting is safe from any thread;
// delivery happens once per frame on the main thread, to handlers in ascending priority.
class EventDispatcher : public Noncopyable
{
public:
    void addEventHandler(const std::shared_ptr<EventHandler>& handler);
    void removeEventHandler(const std::shared_ptr<EventHandler>& handler);

    void dispatchEvent(const std::shared_ptr<Event>& event, const Sender& sender);
    void dispatchEvents();

    const std::vector<std::shared_ptr<EventHandler>>& getEventHandlers() const { return eventHandlers; }

private:
    bool popEvent(std::pair<std::shared_ptr<Event>, Sender>& entry);
    void deliver(const std::shared_ptr<Event>& event, const Sender& sender);
    template <typename Record, typename Member>
    void deliverToFamily(const std::shared_ptr<Event>& event, const Sender& sender, Member member);
    void unlock();

    std::vector<std::shared_ptr<EventHandler>> eventHandlers;
    DeferredChanges<EventHandler> pending;
    std::deque<std::pair<std::shared_ptr<Event>, Sender>> eventQueue;
    std::mutex eventQueueMutex;
};
} // namespace tessel
