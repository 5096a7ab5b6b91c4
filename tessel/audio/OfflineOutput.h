#pragma once

#include "tessel/audio/Output.h"

#include <vector>

namespace tessel::audio
{
// Renders on request on the calling thread, into a buffer: exact, repeatable output for tests
// and tools.
class OfflineOutput : public Output
{
public:
    explicit OfflineOutput(int32_t sampleRate = 48000) : sampleRate(sampleRate) {}

    bool open() override { return true; }
    int32_t getSampleRate() const override { return sampleRate; }
    void start(Mixer& newMixer) override { mixer = &newMixer; }
    void close() override { mixer = nullptr; }

    // `frames` interleaved stereo frames; silence when the output is not running.
    std::vector<float> render(int32_t frames);

private:
    int32_t sampleRate;
    Mixer* mixer = nullptr;
};
} // namespace tessel::audio
