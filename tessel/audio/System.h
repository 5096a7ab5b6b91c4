#pragma once

#include "tessel/audio/Bank.h"
#include "tessel/audio/EventData.h"
#include "tessel/audio/EventDescription.h"
#include "tessel/audio/EventInstance.h"
#include "tessel/audio/Guid.h"
#include "tessel/audio/MixerMessages.h"
#include "tessel/audio/ParameterInstance.h"
#include "tessel/audio/Result.h"
#include "tessel/core/Noncopyable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessel::audio
{
class Mixer;
class Output;

// The interface version callers are built against; `create` refuses any other.
constexpr uint32_t INTERFACE_VERSION = 0x00010000;

// The sound library's root: loads banks, finds events by GUID, owns the instances and the
// mixer, and advances their states once per frame in `update`. Main thread only; the mixer is
// the one part that runs on the audio thread.
class System : public Noncopyable, public std::enable_shared_from_this<System>
{
public:
    static Result create(std::shared_ptr<System>& system, uint32_t interfaceVersion);
    ~System();

    // Opens `output`, or the platform's device when none is given. A device that cannot be
    // opened is replaced by a silent output (logged once per process); an output given by the
    // caller that cannot be opened fails with ERR_OUTPUT_INIT.
    Result initialize(int32_t maxChannels, std::shared_ptr<Output> output = nullptr);
    // All or nothing: a bank that fails any check loads no event.
    Result loadBankFile(const std::string& path, Bank* bank = nullptr);
    // Picks up what the mixer reported: starts, ends of fades and plays, frees released instances.
    Result update();
    // Stops the output and frees the banks and every instance; later calls answer errors.
    Result release();
    Result getEventByID(const Guid& guid, EventDescription& description);

    // Volume groups (music, effects, ...) set by the caller, so banks need not know them: every
    // event is in group 0 until put elsewhere, and a group's volume scales all its instances,
    // playing ones included (ramped in the mixer like any gain change, so without clicks).
    static constexpr int32_t MAX_GROUPS = 8;
    Result setEventGroup(const Guid& guid, int32_t group);
    Result setGroupVolume(int32_t group, float volume);
    Result getGroupVolume(int32_t group, float& volume) const;

    int32_t getSampleRate() const;
    std::size_t getInstanceCount() const { return instances.size(); }

private:
    friend class Bank;
    friend class EventDescription;
    friend class EventInstance;
    friend class ParameterInstance;

    struct Instance
    {
        const EventData* event = nullptr;
        PlaybackState state = PLAYBACK_STOPPED;
        bool released = false;
        uint32_t serial = 0;
        int32_t group = 0;
        std::vector<float> parameterValues;
    };

    struct LoadedBank
    {
        std::string path;
        std::vector<std::unique_ptr<EventData>> events;
    };

    System() = default;

    Instance* findInstance(uint32_t id);
    Result registerBank(const std::string& path, std::vector<EventData>& loaded, Bank* bank);
    void handleNotice(const MixerNotice& notice);
    void freeReleasedStopped();
    void post(MixerCommand::Type type, uint32_t id, const Instance& instance);
    void gainAndPitch(const Instance& instance, float& gain, float& pitch) const;

    Result createInstance(const Guid& guid, EventInstance& instance);
    Result startInstance(uint32_t id);
    Result stopInstance(uint32_t id, int32_t mode);
    Result releaseInstance(uint32_t id);
    Result getInstanceState(uint32_t id, PlaybackState& state);
    Result getInstanceParameter(uint32_t id, const std::string& name, ParameterInstance& parameter);
    Result setParameterValue(uint32_t id, uint32_t index, float value);
    Result getParameterValue(uint32_t id, uint32_t index, float& value);
    Result getBankEventCount(int32_t index, int32_t& count) const;

    bool initialized = false;
    bool released = false;
    std::shared_ptr<Output> output;
    std::unique_ptr<Mixer> mixer;
    std::vector<LoadedBank> banks;
    std::unordered_map<Guid, const EventData*, GuidHash> events;
    std::unordered_map<Guid, int32_t, GuidHash> eventGroups;
    float groupVolumes[MAX_GROUPS] = {1.0F, 1.0F, 1.0F, 1.0F, 1.0F, 1.0F, 1.0F, 1.0F};
    std::unordered_map<uint32_t, Instance> instances;
    uint32_t nextInstanceId = 1;
    std::vector<MixerNotice> notices;
};
} // namespace tessel::audio
