/*
 * One listener record: an optional callable for each event family, which the dispatcher skips when
 * it is empty, and a priority that orders this handler among the others.
 */
#pragma once

#include "tessel/events/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tessel
{
using Sender = std::shared_ptr<void>;

// One optional callable per event family; returning false hides the event from later handlers.
struct EventHandler
{
    static constexpr int32_t PRIORITY_DEFAULT = 0;

    std::function<bool(const std::shared_ptr<KeyboardEvent>&, const Sender&)> keyboardHandler;
    std::function<bool(const std::shared_ptr<MouseEvent>&, const Sender&)> mouseHandler;
    std::function<bool(const std::shared_ptr<TouchEvent>&, const Sender&)> touchHandler;
    std::function<bool(const std::shared_ptr<GamepadEvent>&, const Sender&)> gamepadHandler;
    std::function<bool(const std::shared_ptr<WindowEvent>&, const Sender&)> windowHandler;
    std::function<bool(const std::shared_ptr<SystemEvent>&, const Sender&)> systemHandler;
    std::function<bool(const std::shared_ptr<UIEvent>&, const Sender&)> uiHandler;
    // Lower values run first; the dispatcher keeps its list sorted by this value whenever a
    // handler is added.
    int32_t priority = PRIORITY_DEFAULT;
    // Set during delivery to hide a handler removed mid-dispatch until the deferred removal
    // applies; cleared when the handler is added.
    bool remove = false;

    EventHandler() = default;
    explicit EventHandler(int32_t handlerPriority) : priority(handlerPriority) {}
};
} // namespace tessel
