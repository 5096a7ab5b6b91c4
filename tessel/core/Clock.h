#pragma once

#include <cstdint>

namespace tessel
{
// Monotonic microseconds since an arbitrary start; never goes backwards.
uint64_t nowMicroseconds();
} // namespace tessel
