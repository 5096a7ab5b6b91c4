#pragma once

#include "Synth.h"

namespace soundgen
{
// The level music: sixteen slow bars in D minor (a low drone, a soft pad, a harp arpeggio, a
// lonely flute line in the second half, a heartbeat drum, brushes and night wind) that loops
// without a seam.
class Music
{
public:
    static constexpr double BEAT_SECONDS = 1.0;
    static constexpr int BEATS_PER_BAR = 4;
    static constexpr int BARS = 16;
    static constexpr double LENGTH_SECONDS = BEAT_SECONDS * BEATS_PER_BAR * BARS;

    Stereo compose() const;
};
} // namespace soundgen
