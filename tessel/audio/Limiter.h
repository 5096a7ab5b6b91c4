#pragma once

#include <cstdint>

namespace tessel::audio
{
// Keeps the stereo mix under a ceiling: the gain drops at once when a frame would exceed it and
// recovers smoothly, so a crowd of sounds gets quieter instead of clipping.
class Limiter
{
public:
    Limiter(int32_t sampleRate, float ceiling = 0.95F, float releaseSeconds = 0.2F);

    void process(float* interleavedStereo, int32_t frames);
    float getGain() const { return gain; }

private:
    float ceiling;
    float releaseCoefficient;
    float gain = 1.0F;
};
} // namespace tessel::audio
