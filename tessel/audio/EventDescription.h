#pragma once

#include "tessel/audio/Guid.h"
#include "tessel/audio/Result.h"

#include <memory>

namespace tessel::audio
{
class EventInstance;
class System;

// A handle to an event of a loaded bank, found by its GUID.
class EventDescription
{
public:
    EventDescription() = default;

    explicit operator bool() const { return valid; }

    // A new instance, stopped until `start`.
    Result createInstance(EventInstance& instance) const;
    const Guid& getID() const { return guid; }

private:
    friend class System;
    EventDescription(std::weak_ptr<System> system, const Guid& guid)
        : system(std::move(system)), guid(guid), valid(true)
    {
    }

    std::weak_ptr<System> system;
    Guid guid;
    bool valid = false;
};
} // namespace tessel::audio
