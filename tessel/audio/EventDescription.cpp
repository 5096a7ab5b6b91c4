/*
 * Makes instances through the owning System; a default handle, or one whose System is gone, gets
 * ERR_INVALID_HANDLE and a null instance.
 */
#include "tessel/audio/EventDescription.h"

#include "tessel/audio/EventInstance.h"
#include "tessel/audio/System.h"

namespace tessel::audio
{
Result EventDescription::createInstance(EventInstance& instance) const
{
    instance = EventInstance();
    const auto owner = system.lock();
    return owner && valid ? owner->createInstance(guid, instance) : ERR_INVALID_HANDLE;
}
} // namespace tessel::audio
