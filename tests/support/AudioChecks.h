#pragma once

#include <cstddef>
#include <vector>

namespace testing_support
{
// Checks over interleaved stereo blocks, as the mixer and the harness's sound file hold them.

// The largest |sample|.
float peakOf(const std::vector<float>& interleavedStereo);
// Samples with |x| above `level`.
std::size_t countBeyond(const std::vector<float>& interleavedStereo, float level);
// Flat tops: runs of three or more equal samples on one channel with |x| above 0.9, the trace of
// a limiter or a clamp that holds the wave at a level. Each run counts once.
std::size_t countFlatTops(const std::vector<float>& interleavedStereo);
} // namespace testing_support
