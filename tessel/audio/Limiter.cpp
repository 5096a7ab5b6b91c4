#include "tessel/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace tessel::audio
{
Limiter::Limiter(int32_t sampleRate, float ceiling, float releaseSeconds)
    : ceiling(ceiling),
      releaseCoefficient(1.0F -
                         std::exp(-1.0F / (releaseSeconds * static_cast<float>(std::max(sampleRate, 1)))))
{
}

void Limiter::process(float* interleavedStereo, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
    {
        float& left = interleavedStereo[2 * i];
        float& right = interleavedStereo[2 * i + 1];
        const float peak = std::max(std::fabs(left), std::fabs(right));
        const float allowed = peak > ceiling ? ceiling / peak : 1.0F;
        gain = std::min(gain + (1.0F - gain) * releaseCoefficient, allowed);
        left *= gain;
        right *= gain;
    }
}
} // namespace tessel::audio
