/*
 * Forwards parameter reads and writes to the owning System, which checks the instance and index.
 */
#include "tessel/audio/ParameterInstance.h"

#include "tessel/audio/System.h"

namespace tessel::audio
{
Result ParameterInstance::setValue(float value)
{
    // A System already destroyed fails the lock and answers ERR_INVALID_HANDLE.
    const auto owner = system.lock();
    return owner ? owner->setParameterValue(instanceId, index, value) : ERR_INVALID_HANDLE;
}

Result ParameterInstance::getValue(float& value) const
{
    const auto owner = system.lock();
    return owner ? owner->getParameterValue(instanceId, index, value) : ERR_INVALID_HANDLE;
}
} // namespace tessel::audio
