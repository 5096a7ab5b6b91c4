#include "tessel/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace tessel::audio
{
namespace
{
// A released envelope this close to unity is unity: the gain settles on exactly 1, so quiet
// sound passes bit for bit instead of creeping towards 1 forever.
constexpr double UNITY_SNAP = 1e-5;
} // namespace

Limiter::Limiter(int32_t sampleRate, float ceiling, float lookAheadSeconds, float releaseSeconds)
    : ceiling(std::clamp(ceiling, 0.01F, 1.0F)),
      releaseCoefficient(1.0 - std::exp(-1.0 / (std::max(static_cast<double>(releaseSeconds), 1e-4) *
                                                std::max(sampleRate, 1)))),
      delayFrames(std::max(1, static_cast<int32_t>(std::lround(
                                  lookAheadSeconds * static_cast<float>(std::max(sampleRate, 1)))))),
      window(delayFrames + 1), delayLine(2 * static_cast<std::size_t>(delayFrames), 0.0F),
      needs(static_cast<std::size_t>(window)), envelopes(static_cast<std::size_t>(window), 1.0),
      envelopeSum(window)
{
}

// Adds the newest frame's need and answers the smallest need of the window.
float Limiter::pushNeed(float need)
{
    const auto capacity = static_cast<int32_t>(needs.size());
    const auto at = [this, capacity](int32_t index) -> Need&
    { return needs[static_cast<std::size_t>((needsFirst + index) % capacity)]; };
    // Needs that no longer cover a waiting frame leave at the front...
    while (needsCount > 0 && at(0).frame <= frameCounter - window)
    {
        needsFirst = (needsFirst + 1) % capacity;
        --needsCount;
    }
    // ...and those no smaller than the newest can never be the smallest again.
    while (needsCount > 0 && at(needsCount - 1).gain >= need)
        --needsCount;
    at(needsCount) = Need{need, frameCounter};
    ++needsCount;
    return at(0).gain;
}

void Limiter::process(float* interleavedStereo, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
    {
        float* frame = interleavedStereo + 2 * static_cast<std::ptrdiff_t>(i);
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        const float need = peak > ceiling ? ceiling / peak : 1.0F;
        const float smallest = pushNeed(need);
        ++frameCounter;

        // Down at once to what the window needs (the mean below smooths it), up slowly.
        double released = envelope + (1.0 - envelope) * releaseCoefficient;
        if (released > 1.0 - UNITY_SNAP)
            released = 1.0;
        envelope = std::min(static_cast<double>(smallest), released);

        double& oldest = envelopes[static_cast<std::size_t>(envelopePosition)];
        envelopesBelowOne += (envelope < 1.0 ? 1 : 0) - (oldest < 1.0 ? 1 : 0);
        envelopeSum += envelope - oldest;
        oldest = envelope;
        envelopePosition = (envelopePosition + 1) % window;
        if (envelopesBelowOne == 0)
            envelopeSum = window; // no drift left behind by a long stretch of limiting
        gain = envelopesBelowOne == 0 ? 1.0F : static_cast<float>(envelopeSum / window);

        float* delayed = &delayLine[2 * static_cast<std::size_t>(delayPosition)];
        for (int32_t channel = 0; channel < 2; ++channel)
        {
            const float in = frame[channel];
            float out = delayed[channel] * gain;
            if (std::fabs(out) > 1.0F)
            {
                out = std::copysign(1.0F, out);
                ++clampedSamples;
            }
            frame[channel] = out;
            delayed[channel] = in;
        }
        delayPosition = (delayPosition + 1) % delayFrames;
    }
}
} // namespace tessel::audio
