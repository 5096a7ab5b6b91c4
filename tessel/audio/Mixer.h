#pragma once

#include "tessel/audio/Limiter.h"
#include "tessel/audio/MixerMessages.h"
#include "tessel/core/Noncopyable.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace tessel::audio
{
// Mixes the playing events into float stereo at the output's rate. `mix` runs on the audio
// thread; `post` and `takeNotices` run on the main thread. The two sides meet only in a short
// mutex that the audio thread merely tries: when the main thread holds it, the commands wait for
// the next block instead of the audio thread waiting for the main thread.
class Mixer : public Noncopyable
{
public:
    Mixer(int32_t sampleRate, int32_t maxVoices);

    int32_t getSampleRate() const { return sampleRate; }
    int32_t getMaxVoices() const { return static_cast<int32_t>(voices.size()); }
    // Frames the limiter's look-ahead holds every sound back by.
    int32_t getLatencyFrames() const { return limiter.getDelayFrames(); }

    // Main thread.
    void post(const MixerCommand& command);
    void takeNotices(std::vector<MixerNotice>& notices);

    // Audio thread: fills `frames` interleaved stereo frames.
    void mix(float* output, int32_t frames);

    // Frames over which gain changes, starts and immediate stops are ramped to avoid clicks.
    static constexpr int32_t RAMP_FRAMES = 64;

private:
    struct Voice
    {
        const EventData* event = nullptr;
        uint32_t instanceId = 0;
        uint32_t serial = 0;
        bool active = false;
        bool reports = true; // false once a restart has taken its instance over
        uint64_t startOrder = 0;
        double position = 0.0;
        float pitch = 1.0F;
        float gain = 0.0F;
        float gainStep = 0.0F;
        int32_t gainRampLeft = 0;
        float fadeFrom = 1.0F;  // level when the fade began
        int64_t fadeFrames = 0; // length of the fade; 0 while not fading
        int64_t fadeLeft = 0;
    };

    void takeCommands();
    void publishNotices();
    void apply(const MixerCommand& command);
    void start(const MixerCommand& command);
    void stop(const MixerCommand& command);
    void setGainPitch(const MixerCommand& command);
    Voice* findVoice(uint32_t instanceId);
    Voice* allocateVoice();
    void finish(Voice& voice);
    void rampGain(Voice& voice, float target, int32_t frames);
    static void fadeOut(Voice& voice, int64_t frames);
    void render(Voice& voice, float* accumulator, int32_t frames);

    int32_t sampleRate;
    std::vector<Voice> voices;
    uint64_t startCounter = 0;
    Limiter limiter;

    std::mutex exchangeMutex;
    std::vector<MixerCommand> inbox;    // guarded
    std::vector<MixerNotice> outbox;    // guarded
    std::vector<MixerCommand> commands; // audio thread only
    std::vector<MixerNotice> notices;   // audio thread only
};
} // namespace tessel::audio
