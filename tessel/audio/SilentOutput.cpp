#include "tessel/audio/SilentOutput.h"

#include "tessel/audio/Mixer.h"
#include "tessel/core/Clock.h"

#include <algorithm>

namespace tessel::audio
{
namespace
{
constexpr int32_t BLOCK_FRAMES = 1024;
} // namespace

SilentOutput::SilentOutput(int32_t sampleRate) : sampleRate(sampleRate), scratch(2 * BLOCK_FRAMES) {}

void SilentOutput::start(Mixer& newMixer)
{
    mixer = &newMixer;
    lastUpdate = nowMicroseconds();
}

void SilentOutput::update()
{
    if (!mixer)
        return;
    const uint64_t now = nowMicroseconds();
    // A long stall is not caught up in full: a quarter second is enough to keep states moving.
    const uint64_t elapsed = std::min<uint64_t>(now - lastUpdate, 250000);
    lastUpdate = now;
    auto frames = static_cast<int64_t>(elapsed * static_cast<uint64_t>(sampleRate) / 1000000);
    while (frames > 0)
    {
        const auto block = static_cast<int32_t>(std::min<int64_t>(frames, BLOCK_FRAMES));
        mixer->mix(scratch.data(), block);
        frames -= block;
    }
}
} // namespace tessel::audio
