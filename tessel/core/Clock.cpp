/*
 * Truncates steady_clock's time since its own epoch to microseconds; only differences between
 * readings mean anything.
 */
#include "tessel/core/Clock.h"

#include <chrono>

namespace tessel
{
uint64_t nowMicroseconds()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count());
}
} // namespace tessel
