/*
 * Level statistics over interleaved stereo blocks: the peak, the count of samples above a level,
 * and flat tops. Flat tops are found on each channel separately by stepping two samples at a time.
 */
#include "support/AudioChecks.h"

#include <algorithm>
#include <cmath>

namespace testing_support
{
namespace
{
constexpr float FLAT_TOP_LEVEL = 0.9F;
constexpr std::size_t FLAT_TOP_RUN = 3;
} // namespace

float peakOf(const std::vector<float>& interleavedStereo)
{
    float peak = 0.0F;
    for (const float sample : interleavedStereo)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

std::size_t countBeyond(const std::vector<float>& interleavedStereo, float level)
{
    return static_cast<std::size_t>(std::count_if(interleavedStereo.begin(), interleavedStereo.end(),
                                                  [level](float sample)
                                                  { return std::fabs(sample) > level; }));
}

std::size_t countFlatTops(const std::vector<float>& interleavedStereo)
{
    std::size_t tops = 0;
    for (std::size_t channel = 0; channel < 2; ++channel)
    {
        std::size_t run = 1;
        // Starts at the channel's second sample, so i - 2 is the same channel's previous sample;
        // run counts equal loud samples in a row.
        for (std::size_t i = channel + 2; i < interleavedStereo.size(); i += 2)
        {
            const float sample = interleavedStereo[i];
            const bool same = sample == interleavedStereo[i - 2] && std::fabs(sample) > FLAT_TOP_LEVEL;
            run = same ? run + 1 : 1;
            // Counting only when the run first reaches three makes a run of five count once: run
            // goes 1, 2, 3, 4, 5 and only 3 matches.
            if (run == FLAT_TOP_RUN)
                ++tops;
        }
    }
    return tops;
}
} // namespace testing_support
