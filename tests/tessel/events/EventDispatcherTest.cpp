/*
 * Checks EventDispatcher's queue and delivery. dispatchEvent only queues an event, from any
 * thread, and dispatchEvents delivers the queue to the handlers in priority order. keyHandler
 * records each delivery as "name:key", with the key written as its integer value, so the expected
 * lists show both the order and which events arrived. Other tests cover handlers added or removed
 * during delivery, events queued from inside a handler, duplicate adds, and events no handler
 * should receive.
 */
#include "tessel/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace
{
std::shared_ptr<KeyboardEvent> keyEvent(KeyboardKey key, EventType type = KEY_PRESSED)
{
    auto event = std::make_shared<KeyboardEvent>();
    event->type = type;
    event->key = key;
    return event;
}

class EventDispatcherTest : public ::testing::Test
{
protected:
    // Returning false stops the event from reaching handlers later in the order; extra lets a test
    // change the dispatcher from inside delivery.
    std::shared_ptr<EventHandler> keyHandler(const std::string& name, int32_t priority, bool result = true,
                                             std::function<void()> extra = {})
    {
        auto handler = std::make_shared<EventHandler>(priority);
        handler->keyboardHandler = [this, name, result, extra](const auto& event, const Sender&)
        {
            seen.push_back(name + ":" + std::to_string(static_cast<int>(event->key)));
            if (extra)
                extra();
            return result;
        };
        return handler;
    }

    EventDispatcher dispatcher;
    std::vector<std::string> seen;
};
} // namespace

TEST_F(EventDispatcherTest, HandlersSeeEventsInPriorityOrderUntilOneReturnsFalse)
{
    dispatcher.addEventHandler(keyHandler("button", 4097));
    dispatcher.addEventHandler(keyHandler("blocker", 10, false));
    dispatcher.addEventHandler(keyHandler("first", 0));
    dispatcher.addEventHandler(keyHandler("second", 0));

    dispatcher.dispatchEvent(keyEvent(KeyboardKey::A), nullptr);
    dispatcher.dispatchEvents();
    // Lower priority values go first, and the two handlers at 0 keep the order they were added in.
    // blocker at 10 returns false, so button at 4097 never sees the event.
    EXPECT_EQ(seen, (std::vector<std::string>{"first:49", "second:49", "blocker:49"}));
}

TEST_F(EventDispatcherTest, HandlerAddedDuringDeliveryJoinsAfterTheCall)
{
    auto late = keyHandler("late", 0);
    dispatcher.addEventHandler(keyHandler("adder", 0, true, [&] { dispatcher.addEventHandler(late); }));

    dispatcher.dispatchEvent(keyEvent(KeyboardKey::A), nullptr);
    dispatcher.dispatchEvent(keyEvent(KeyboardKey::B), nullptr);
    dispatcher.dispatchEvents();
    // late was added while A was delivered, yet it misses B too: it joins only once this
    // dispatchEvents call returns.
    EXPECT_EQ(seen, (std::vector<std::string>{"adder:49", "adder:50"}));

    seen.clear();
    dispatcher.dispatchEvent(keyEvent(KeyboardKey::C), nullptr);
    dispatcher.dispatchEvents();
    // adder adds late again during C, yet late sees C only once.
    EXPECT_EQ(seen, (std::vector<std::string>{"adder:51", "late:51"}));
}

TEST_F(EventDispatcherTest, HandlerRemovedDuringDeliveryIsSkippedForTheRestOfTheCall)
{
    auto victim = keyHandler("victim", 1);
    dispatcher.addEventHandler(
        keyHandler("remover", 0, true, [&] { dispatcher.removeEventHandler(victim); }));
    dispatcher.addEventHandler(victim);

    dispatcher.dispatchEvent(keyEvent(KeyboardKey::A), nullptr);
    dispatcher.dispatchEvent(keyEvent(KeyboardKey::B), nullptr);
    dispatcher.dispatchEvents();
    // remover at priority 0 runs before victim at priority 1 and removes it, so victim sees
    // neither A nor B.
    EXPECT_EQ(seen, (std::vector<std::string>{"remover:49", "remover:50"}));
    EXPECT_EQ(dispatcher.getEventHandlers().size(), 1U);
}

TEST_F(EventDispatcherTest, EventsPostedDuringDeliveryArriveInTheSameCall)
{
    bool posted = false;
    dispatcher.addEventHandler(keyHandler("echo", 0, true,
                                          [&]
                                          {
                                              if (!posted)
                                                  dispatcher.dispatchEvent(keyEvent(KeyboardKey::Z), nullptr);
                                              posted = true;
                                          }));
    dispatcher.dispatchEvent(keyEvent(KeyboardKey::A), nullptr);
    dispatcher.dispatchEvent(keyEvent(KeyboardKey::B), nullptr);
    dispatcher.dispatchEvents();
    // Z, queued while A was handled, is delivered after B within the same call; posted stops echo
    // from queueing more, so the queue runs out.
    EXPECT_EQ(seen, (std::vector<std::string>{"echo:49", "echo:50", "echo:74"}));
}

TEST_F(EventDispatcherTest, DragEventsAndMismatchedRecordsReachNoHandler)
{
    int uiEvents = 0;
    auto handler = std::make_shared<EventHandler>();
    handler->uiHandler = [&](const auto&, const Sender&) { return ++uiEvents > 0; };
    dispatcher.addEventHandler(handler);
    dispatcher.addEventHandler(handler); // a second add keeps one entry
    dispatcher.addEventHandler(keyHandler("keys", 0));

    auto drag = std::make_shared<UIEvent>();
    drag->type = NODE_DRAGGED;
    auto click = std::make_shared<UIEvent>();
    click->type = NODE_CLICKED;
    auto misrouted = std::make_shared<UIEvent>();
    misrouted->type = KEY_PRESSED; // a UI record claiming to be a key press
    for (const auto& event : {drag, click, misrouted})
        dispatcher.dispatchEvent(event, nullptr);
    dispatcher.dispatchEvents();
    // Only the click reaches uiHandler: the drag is dropped, and the UI record typed KEY_PRESSED
    // goes to neither uiHandler nor the keyboard handler.
    EXPECT_EQ(uiEvents, 1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventDispatcherTest, EventsPostedFromOtherThreadsArrive)
{
    int received = 0;
    auto handler = std::make_shared<EventHandler>();
    handler->keyboardHandler = [&](const auto&, const Sender&) { return ++received > 0; };
    dispatcher.addEventHandler(handler);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 250; ++i)
                    dispatcher.dispatchEvent(keyEvent(KeyboardKey::SPACE), nullptr);
            });
    for (auto& thread : threads)
        thread.join();
    dispatcher.dispatchEvents();
    // Four threads queue 250 events each, 1000 in all; the threads are joined before delivery, so
    // every event is queued by then.
    EXPECT_EQ(received, 1000);
}
