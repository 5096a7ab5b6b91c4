/*
 * Asks the owning system for this bank's event count, returning ERR_INVALID_HANDLE once the system
 * is gone.
 */
#include "tessel/audio/Bank.h"

#include "tessel/audio/System.h"

namespace tessel::audio
{
Result Bank::getEventCount(int32_t& count) const
{
    count = 0;
    const auto owner = system.lock();
    return owner ? owner->getBankEventCount(index, count) : ERR_INVALID_HANDLE;
}
} // namespace tessel::audio
