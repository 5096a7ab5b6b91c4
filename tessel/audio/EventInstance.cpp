/*
 * Each handle call locks its weak System pointer and forwards the instance id; once the System is
 * gone, every call answers ERR_INVALID_HANDLE.
 */
#include "tessel/audio/EventInstance.h"

#include "tessel/audio/System.h"

namespace tessel::audio
{
bool EventInstance::isValid() const
{
    // Valid only while the System answers OK for this id; any other answer, including a gone
    // System, reads as invalid.
    PlaybackState state = PLAYBACK_STOPPED;
    return getPlaybackState(state) == OK;
}

Result EventInstance::start()
{
    const auto owner = system.lock();
    return owner ? owner->startInstance(id) : ERR_INVALID_HANDLE;
}

Result EventInstance::stop(int32_t mode)
{
    const auto owner = system.lock();
    return owner ? owner->stopInstance(id, mode) : ERR_INVALID_HANDLE;
}

Result EventInstance::release()
{
    const auto owner = system.lock();
    return owner ? owner->releaseInstance(id) : ERR_INVALID_HANDLE;
}

Result EventInstance::getPlaybackState(PlaybackState& state) const
{
    // Outputs are reset before the call, so a failure leaves them at their defaults.
    state = PLAYBACK_STOPPED;
    const auto owner = system.lock();
    return owner ? owner->getInstanceState(id, state) : ERR_INVALID_HANDLE;
}

Result EventInstance::getParameter(const std::string& name, ParameterInstance& parameter) const
{
    parameter = ParameterInstance();
    const auto owner = system.lock();
    return owner ? owner->getInstanceParameter(id, name, parameter) : ERR_INVALID_HANDLE;
}
} // namespace tessel::audio
