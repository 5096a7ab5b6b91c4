#pragma once

#include "tessel/audio/Output.h"

#include <vector>

namespace tessel::audio
{
// Stands in when no audio device opens: nothing is heard, but the mixer still advances with the
// clock (driven from `update`), so playback states, fades and one-shot releases behave as usual.
class SilentOutput : public Output
{
public:
    explicit SilentOutput(int32_t sampleRate = 48000);

    bool open() override { return true; }
    int32_t getSampleRate() const override { return sampleRate; }
    void start(Mixer& newMixer) override;
    void close() override { mixer = nullptr; }
    void update() override;

private:
    int32_t sampleRate;
    Mixer* mixer = nullptr;
    uint64_t lastUpdate = 0;
    std::vector<float> scratch;
};
} // namespace tessel::audio
