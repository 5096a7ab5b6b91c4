#pragma once

#include "tessel/audio/Result.h"

#include <cstdint>
#include <memory>

namespace tessel::audio
{
class System;

// A handle to one parameter of one event instance (the slide event's "Speed", for example).
// Values are clamped into the parameter's range.
class ParameterInstance
{
public:
    ParameterInstance() = default;

    explicit operator bool() const { return instanceId != 0; }

    Result setValue(float value);
    Result getValue(float& value) const;

private:
    friend class System;
    ParameterInstance(std::weak_ptr<System> system, uint32_t instanceId, uint32_t index)
        : system(std::move(system)), instanceId(instanceId), index(index)
    {
    }

    std::weak_ptr<System> system;
    uint32_t instanceId = 0;
    uint32_t index = 0;
};
} // namespace tessel::audio
