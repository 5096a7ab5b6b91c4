#pragma once

#include "tessel/audio/Result.h"

#include <cstdint>
#include <memory>

namespace tessel::audio
{
class System;

// A handle to a loaded bank. Banks stay loaded until their system is released.
class Bank
{
public:
    Bank() = default;

    explicit operator bool() const { return index >= 0; }
    Result getEventCount(int32_t& count) const;

private:
    friend class System;
    Bank(std::weak_ptr<System> system, int32_t index) : system(std::move(system)), index(index) {}

    std::weak_ptr<System> system;
    int32_t index = -1;
};
} // namespace tessel::audio
