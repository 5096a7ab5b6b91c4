/*
 * Keeps the main-thread side of playback: instance records, loaded events and group volumes live
 * here, and every change that affects sound becomes a MixerCommand posted to the mixer. initialize
 * must succeed before banks load or update runs; it picks an output, falls back to a silent one
 * when the device fails, and builds the mixer at that output's rate. Each start bumps an
 * instance's serial, and update matches the mixer's notices against it so that answers about older
 * starts are ignored. Released instances stay in the map until their state is stopped, and then
 * update erases them.
 */
#include "tessel/audio/System.h"

#include "tessel/audio/BankReader.h"
#include "tessel/audio/Mixer.h"
#include "tessel/audio/Output.h"
#include "tessel/audio/SilentOutput.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tessel::audio
{
namespace
{
// Upper bound for maxChannels in initialize, which is passed on as the mixer's maxVoices.
constexpr int32_t MAX_CHANNELS = 1024;

// Said once per process: a machine without sound says so at the first try and then keeps quiet.
void reportSilentOnce(const std::string& reason)
{
    // exchange returns the old value, so only the first caller across all threads sees false and
    // logs.
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        log("No audio device (%s); sound stays silent", reason.c_str());
}

float lerp(float from, float to, float t)
{
    // A t of 0 gives from and a t of 1 gives to; for example, lerp(0.5, 1.0, 0.5) is 0.75.
    return from + (to - from) * t;
}
} // namespace

Result System::create(std::shared_ptr<System>& system, uint32_t interfaceVersion)
{
    // Cleared first so that a failed version check leaves the caller with no system.
    system.reset();
    if (interfaceVersion != INTERFACE_VERSION)
        return ERR_HEADER_MISMATCH;
    // Uses new rather than make_shared because the constructor is private.
    system = std::shared_ptr<System>(new System());
    return OK;
}

System::~System()
{
    release();
}

Result System::initialize(int32_t maxChannels, std::shared_ptr<Output> newOutput)
{
    if (released)
        return ERR_INVALID_HANDLE;
    if (initialized)
        return ERR_INITIALIZED;
    if (maxChannels < 1 || maxChannels > MAX_CHANNELS)
        return ERR_INVALID_PARAM;

    // A run that writes its sound to a file plays into the harness instead of the device.
    if (!newOutput)
        newOutput = theEngine().getAudioOutput();
    // Decided before the fallback, so a caller- or engine-supplied output that fails answers
    // ERR_OUTPUT_INIT instead of being silently replaced.
    const bool givenOutput = newOutput != nullptr;
    output = givenOutput ? std::move(newOutput) : Output::createDevice();
    // A null device from createDevice and a device whose open fails both reach the silent fallback
    // below.
    if (!output || !output->open())
    {
        if (givenOutput)
        {
            output.reset();
            return ERR_OUTPUT_INIT;
        }
        // When open returned false, output is still the failed device, so its error text is
        // logged; a null device has none.
        reportSilentOnce(output ? output->getError() : "no audio back end");
        output = std::make_shared<SilentOutput>();
        output->open();
    }
    // Built at the output's rate so positions and fades advance in the output's frames.
    mixer = std::make_unique<Mixer>(output->getSampleRate(), maxChannels);
    // start comes last, because from here the output may call mix.
    output->start(*mixer);
    initialized = true;
    return OK;
}

int32_t System::getSampleRate() const
{
    return mixer ? mixer->getSampleRate() : 0;
}

Result System::loadBankFile(const std::string& path, Bank* bank)
{
    // The out handle is reset before any check, so a failure never leaves a stale bank behind.
    if (bank)
        *bank = Bank();
    if (released)
        return ERR_INVALID_HANDLE;
    if (!initialized)
        return ERR_UNINITIALIZED;
    std::vector<EventData> loaded;
    const Result result = BankReader::readFile(path, loaded);
    if (result != OK)
        return result;
    return registerBank(path, loaded, bank);
}

Result System::registerBank(const std::string& path, std::vector<EventData>& loaded, Bank* bank)
{
    // Every GUID is checked before any is inserted, so one clash rejects the whole bank with
    // nothing registered.
    for (const auto& event : loaded)
    {
        if (events.count(event.guid) != 0)
            return ERR_EVENT_ALREADY_LOADED;
    }
    LoadedBank entry;
    entry.path = path;
    for (auto& event : loaded)
    {
        // Each event moves into its own heap block, so the raw pointers stored in events and
        // handed to instances stay valid while banks grows and moves its entries.
        entry.events.push_back(std::make_unique<EventData>(std::move(event)));
        events[entry.events.back()->guid] = entry.events.back().get();
    }
    banks.push_back(std::move(entry));
    if (bank)
        *bank = Bank(weak_from_this(), static_cast<int32_t>(banks.size() - 1));
    return OK;
}

Result System::update()
{
    if (released)
        return ERR_INVALID_HANDLE;
    if (!initialized)
        return ERR_UNINITIALIZED;
    // The output advances first (SilentOutput mixes here), so notices from blocks rendered in this
    // call are collected in the same update.
    output->update();
    mixer->takeNotices(notices);
    for (const auto& notice : notices)
        handleNotice(notice);
    // Runs after the notices, so an instance whose FINISHED just arrived is freed in this same
    // update.
    freeReleasedStopped();
    return OK;
}

void System::handleNotice(const MixerNotice& notice)
{
    Instance* instance = findInstance(notice.instanceId);
    // serial matches only the latest startInstance; for example, an instance started twice has
    // serial 2, and a FINISHED carrying 1 is dropped.
    if (!instance || instance->serial != notice.serial)
        return; // about an earlier start, or an instance already freed
    // STARTED only upgrades STARTING, so a stop issued before the mixer picked up the start keeps
    // its STOPPING or STOPPED state.
    if (notice.type == MixerNotice::STARTED && instance->state == PLAYBACK_STARTING)
        instance->state = PLAYBACK_PLAYING;
    else if (notice.type == MixerNotice::FINISHED)
        instance->state = PLAYBACK_STOPPED;
}

void System::freeReleasedStopped()
{
    // Erase returns the next iterator, since erasing invalidates the erased one.
    for (auto it = instances.begin(); it != instances.end();)
    {
        if (it->second.released && it->second.state == PLAYBACK_STOPPED)
            it = instances.erase(it);
        else
            ++it;
    }
}

Result System::release()
{
    if (released)
        return ERR_INVALID_HANDLE;
    // Set first so that a second call, including the destructor's, returns at once.
    released = true;
    // The output goes first: once it is closed nothing reads the mixer or the samples.
    if (output)
        output->close();
    output.reset();
    mixer.reset();
    instances.clear();
    events.clear();
    banks.clear();
    return OK;
}

Result System::getEventByID(const Guid& guid, EventDescription& description)
{
    // Reset up front so every error path leaves an empty description.
    description = EventDescription();
    if (released)
        return ERR_INVALID_HANDLE;
    if (!initialized)
        return ERR_UNINITIALIZED;
    if (events.count(guid) == 0)
        return ERR_EVENT_NOT_FOUND;
    // The description holds a weak System reference and the GUID.
    description = EventDescription(weak_from_this(), guid);
    return OK;
}

System::Instance* System::findInstance(uint32_t id)
{
    const auto found = instances.find(id);
    return found == instances.end() ? nullptr : &found->second;
}

Result System::createInstance(const Guid& guid, EventInstance& instance)
{
    instance = EventInstance();
    const auto found = events.find(guid);
    if (released || found == events.end())
        return ERR_INVALID_HANDLE;
    Instance created;
    created.event = found->second;
    // The group is fixed at creation from eventGroups; an event never grouped stays in group 0.
    if (const auto group = eventGroups.find(guid); group != eventGroups.end())
        created.group = group->second;
    // parameterValues runs parallel to the event's parameter list, each starting at its default.
    for (const auto& parameter : created.event->parameters)
        created.parameterValues.push_back(parameter.defaultValue);
    // Zero is the null handle, so it is skipped when the counter wraps.
    if (nextInstanceId == 0)
        ++nextInstanceId;
    // For example, after 0xFFFFFFFF is handed out the counter wraps to 0, is bumped to 1, and 1 is
    // used next.
    const uint32_t id = nextInstanceId++;
    instances[id] = std::move(created);
    instance = EventInstance(weak_from_this(), id);
    return OK;
}

void System::gainAndPitch(const Instance& instance, float& gain, float& pitch) const
{
    // Gain starts as the event volume times its group volume, then each parameter multiplies in
    // its own curve value.
    gain = instance.event->volume * groupVolumes[instance.group];
    pitch = 1.0F;
    for (std::size_t i = 0; i < instance.event->parameters.size(); ++i)
    {
        const auto& parameter = instance.event->parameters[i];
        // t is the value's place in the range, 0 at minimum and 1 at maximum; for example, range
        // 0..10 with value 5 gives 0.5, and a volume curve of 0.2..1.0 then scales gain by 0.6.
        const float t =
            (instance.parameterValues[i] - parameter.minimum) / (parameter.maximum - parameter.minimum);
        gain *= lerp(parameter.volumeAtMinimum, parameter.volumeAtMaximum, t);
        pitch *= lerp(parameter.pitchAtMinimum, parameter.pitchAtMaximum, t);
    }
}

// Every command type is filled the same way: current serial, event pointer, and recomputed gain
// and pitch.
void System::post(MixerCommand::Type type, uint32_t id, const Instance& instance)
{
    MixerCommand command;
    command.type = type;
    command.instanceId = id;
    command.serial = instance.serial;
    command.event = instance.event;
    gainAndPitch(instance, command.gain, command.pitch);
    mixer->post(command);
}

Result System::startInstance(uint32_t id)
{
    Instance* instance = findInstance(id);
    if (!instance)
        return ERR_INVALID_HANDLE;
    // A new serial per start makes every notice of an earlier start stale.
    ++instance->serial;
    // Stays STARTING until the mixer's STARTED notice is handled in update.
    instance->state = PLAYBACK_STARTING;
    post(MixerCommand::START, id, *instance);
    return OK;
}

Result System::stopInstance(uint32_t id, int32_t mode)
{
    Instance* instance = findInstance(id);
    if (!instance)
        return ERR_INVALID_HANDLE;
    if (mode != STOP_ALLOWFADEOUT && mode != STOP_IMMEDIATE)
        return ERR_INVALID_PARAM;
    // Stopping a stopped instance succeeds without posting anything.
    if (instance->state == PLAYBACK_STOPPED)
        return OK;
    if (mode == STOP_IMMEDIATE)
    {
        // Set to STOPPED at once, without waiting for the mixer, so a released instance is freed
        // in the next update; this also cuts short a fade already in progress.
        instance->state = PLAYBACK_STOPPED;
        post(MixerCommand::STOP_IMMEDIATE, id, *instance);
    }
    else if (instance->state != PLAYBACK_STOPPING)
    {
        // A repeated fade request while already STOPPING posts nothing, so the running fade is not
        // restarted.
        instance->state = PLAYBACK_STOPPING;
        post(MixerCommand::STOP_FADE, id, *instance);
    }
    return OK;
}

Result System::releaseInstance(uint32_t id)
{
    Instance* instance = findInstance(id);
    if (!instance)
        return ERR_INVALID_HANDLE;
    // Freed in the next `update`, so calls right after (a stop, say) still reach it.
    instance->released = true;
    return OK;
}

Result System::getInstanceState(uint32_t id, PlaybackState& state)
{
    Instance* instance = findInstance(id);
    if (!instance)
    {
        // An unknown id both fails and reads as stopped, so a caller ignoring the result sees
        // stopped.
        state = PLAYBACK_STOPPED;
        return ERR_INVALID_HANDLE;
    }
    state = instance->state;
    return OK;
}

Result System::getInstanceParameter(uint32_t id, const std::string& name, ParameterInstance& parameter)
{
    parameter = ParameterInstance();
    Instance* instance = findInstance(id);
    if (!instance)
        return ERR_INVALID_HANDLE;
    const auto& definitions = instance->event->parameters;
    for (std::size_t i = 0; i < definitions.size(); ++i)
    {
        // Names are compared exactly and the first match wins; the handle stores the index, not
        // the name.
        if (definitions[i].name == name)
        {
            parameter = ParameterInstance(weak_from_this(), id, static_cast<uint32_t>(i));
            return OK;
        }
    }
    return ERR_PARAMETER_NOT_FOUND;
}

Result System::setParameterValue(uint32_t id, uint32_t index, float value)
{
    Instance* instance = findInstance(id);
    // An index out of range answers ERR_INVALID_HANDLE, not ERR_INVALID_PARAM.
    if (!instance || index >= instance->parameterValues.size())
        return ERR_INVALID_HANDLE;
    // NaN and infinities are refused before clamping, since clamping would let NaN through.
    if (!std::isfinite(value))
        return ERR_INVALID_PARAM;
    const auto& definition = instance->event->parameters[index];
    // For example, with range 0..10, a value of 12 stores 10 and a value of -3 stores 0.
    instance->parameterValues[index] = std::clamp(value, definition.minimum, definition.maximum);
    // Stopped instances get no command; the stored value is used when the next start computes gain
    // and pitch.
    if (instance->state != PLAYBACK_STOPPED)
        post(MixerCommand::SET_GAIN_PITCH, id, *instance);
    return OK;
}

Result System::getParameterValue(uint32_t id, uint32_t index, float& value)
{
    Instance* instance = findInstance(id);
    if (!instance || index >= instance->parameterValues.size())
        return ERR_INVALID_HANDLE;
    value = instance->parameterValues[index];
    return OK;
}

Result System::setEventGroup(const Guid& guid, int32_t group)
{
    if (released)
        return ERR_INVALID_HANDLE;
    if (group < 0 || group >= MAX_GROUPS)
        return ERR_INVALID_PARAM;
    // Instances made before keep their group: a playing sound does not jump to another volume.
    eventGroups[guid] = group;
    return OK;
}

Result System::setGroupVolume(int32_t group, float volume)
{
    if (released)
        return ERR_INVALID_HANDLE;
    if (group < 0 || group >= MAX_GROUPS || !std::isfinite(volume))
        return ERR_INVALID_PARAM;
    // Clamped after the finite check; for example, 1.5 becomes 1.0.
    volume = std::clamp(volume, 0.0F, 1.0F);
    // An unchanged volume posts nothing, so repeated sets do not flood the mixer's inbox.
    if (volume == groupVolumes[group])
        return OK;
    groupVolumes[group] = volume;
    for (const auto& [id, instance] : instances)
    {
        // Only this group's instances that are not stopped get a new gain; stopped ones pick it up
        // at their next start.
        if (instance.group == group && instance.state != PLAYBACK_STOPPED)
            post(MixerCommand::SET_GAIN_PITCH, id, instance);
    }
    return OK;
}

Result System::getGroupVolume(int32_t group, float& volume) const
{
    if (group < 0 || group >= MAX_GROUPS)
        return ERR_INVALID_PARAM;
    volume = groupVolumes[group];
    return OK;
}

Result System::getBankEventCount(int32_t index, int32_t& count) const
{
    // An index past the end, or any index after release, answers as an invalid handle.
    if (released || index < 0 || static_cast<std::size_t>(index) >= banks.size())
        return ERR_INVALID_HANDLE;
    count = static_cast<int32_t>(banks[static_cast<std::size_t>(index)].events.size());
    return OK;
}
} // namespace tessel::audio
