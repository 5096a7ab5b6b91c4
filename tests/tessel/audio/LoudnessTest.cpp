#include "tessel/audio/Loudness.h"
#include "tessel/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using tessel::audio::Loudness;
using tessel::audio::WavFile;

namespace
{
constexpr int32_t RATE = 48000;
constexpr double PI = 3.14159265358979323846;

// A 1 kHz sine: `leftDb` and `rightDb` (dBFS peak, -inf for silence) for `seconds`, one channel
// taking the left level when `channels` is 1.
struct Stretch
{
    double seconds;
    double leftDb;
    double rightDb;
};

WavFile sines(int32_t channels, const std::vector<Stretch>& stretches)
{
    WavFile sound;
    sound.sampleRate = RATE;
    sound.channels = channels;
    int64_t frame = 0;
    for (const Stretch& stretch : stretches)
    {
        const double levels[] = {std::pow(10.0, stretch.leftDb / 20.0),
                                 std::pow(10.0, stretch.rightDb / 20.0)};
        for (int64_t end = frame + std::llround(stretch.seconds * RATE); frame < end; ++frame)
        {
            const double wave = std::sin(2.0 * PI * 1000.0 * static_cast<double>(frame) / RATE);
            for (int32_t channel = 0; channel < channels; ++channel)
                sound.samples.push_back(static_cast<float>(levels[channel] * wave));
        }
    }
    return sound;
}

const double SILENT = -INFINITY;

struct LoudnessCase
{
    std::string name;
    int32_t channels;
    std::vector<Stretch> stretches;
    double lufs;
    double peakDb;
    double rmsDb;
};

class LoudnessCases : public ::testing::TestWithParam<LoudnessCase>
{
};

TEST_P(LoudnessCases, ReadsTheKnownFigures)
{
    const LoudnessCase& known = GetParam();
    const Loudness loudness = Loudness::measure(sines(known.channels, known.stretches));
    EXPECT_NEAR(known.lufs, loudness.integratedLufs, 0.05) << "integrated, LUFS";
    EXPECT_NEAR(known.peakDb, loudness.peakDb, 0.01);
    EXPECT_NEAR(known.rmsDb, loudness.rmsDb, 0.05);
}

// The reference point of BS.1770: a 0 dBFS 1 kHz sine on one channel reads -3.01 LUFS; the
// K-weighting adds about +0.69 dB at 1 kHz and the standard takes 0.691 dB off, so at 1 kHz the
// loudness is the channels' summed power. Silence and quiet stretches fall to the two gates; the
// three blocks that straddle the change still count, at 3/4, 1/2 and 1/4 of the level, which takes
// about 0.1 LU off.
INSTANTIATE_TEST_SUITE_P(
    Sines, LoudnessCases,
    ::testing::Values(
        LoudnessCase{"FullScaleOnOneChannelOfStereo", 2, {{5.0, 0.0, SILENT}}, -3.01, 0.0, -6.02},
        LoudnessCase{"Minus20OnBothChannels", 2, {{5.0, -20.0, -20.0}}, -20.0, -20.0, -23.01},
        LoudnessCase{"Minus20Mono", 1, {{5.0, -20.0, 0.0}}, -23.01, -20.0, -23.01},
        LoudnessCase{"SilenceAfterwardsIsGatedOut",
                     2,
                     {{5.0, -20.0, -20.0}, {5.0, SILENT, SILENT}},
                     -20.13,
                     -20.0,
                     -26.02},
        // -40 lies 20 LU under the level: under the relative gate, so it does not count.
        LoudnessCase{"QuietStretchUnderTheRelativeGate",
                     2,
                     {{6.0, -20.0, -20.0}, {6.0, -40.0, -40.0}},
                     -20.11,
                     -20.0,
                     -25.97}),
    [](const ::testing::TestParamInfo<LoudnessCase>& info) { return info.param.name; });

TEST(Loudness, LoudestWindowFindsAShortBurst)
{
    const Loudness loudness =
        Loudness::measure(sines(2, {{2.0, -40.0, -40.0}, {0.4, -10.0, -10.0}, {2.0, -40.0, -40.0}}));
    EXPECT_NEAR(-13.01, loudness.loudestWindowDb, 0.05);
    EXPECT_NEAR(4.4, loudness.seconds, 1e-9);
}

TEST(Loudness, SilenceReadsMinusInfinity)
{
    const Loudness loudness = Loudness::measure(sines(2, {{1.0, SILENT, SILENT}}));
    EXPECT_TRUE(std::isinf(loudness.integratedLufs) && loudness.integratedLufs < 0);
    EXPECT_TRUE(std::isinf(loudness.peakDb) && loudness.peakDb < 0);
}
} // namespace
