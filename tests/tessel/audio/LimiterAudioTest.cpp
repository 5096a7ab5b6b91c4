#include "support/AudioChecks.h"

#include "tessel/audio/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using tessel::audio::Limiter;
using namespace testing_support;

namespace
{
constexpr int32_t RATE = 48000;
constexpr double PI = 3.14159265358979323846;

// Interleaved stereo: the left channel as made, the right at three quarters.
std::vector<float> stereo(int32_t frames, const std::function<float(int32_t)>& left)
{
    std::vector<float> samples(2 * static_cast<std::size_t>(frames));
    for (int32_t i = 0; i < frames; ++i)
    {
        samples[2 * i] = left(i);
        samples[2 * i + 1] = 0.75F * left(i);
    }
    return samples;
}

float sine(int32_t frame, double frequency, double amplitude)
{
    return static_cast<float>(amplitude * std::sin(2.0 * PI * frequency * frame / RATE));
}

struct LimiterCase
{
    std::string name;
    std::vector<float> input;
    // Loud cases must come out near the ceiling (turned down, not further); quiet ones untouched.
    bool loud;
};

std::vector<LimiterCase> limiterCases()
{
    return {
        {"SteadySineTwiceFullScale", stereo(RATE, [](int32_t i) { return sine(i, 1000.0, 2.0); }), true},
        {"LowSineFourTimesFullScale", stereo(RATE, [](int32_t i) { return sine(i, 55.0, 4.0); }), true},
        {"SingleSampleSpike",
         stereo(RATE / 2, [](int32_t i) { return i == RATE / 4 ? 6.0F : sine(i, 440.0, 0.3); }), true},
        {"BurstAfterSilence",
         stereo(RATE, [](int32_t i) { return i < RATE / 2 ? 0.0F : sine(i, 3000.0, 3.0); }), true},
        {"QuietMusicLikeSignal",
         stereo(RATE,
                [](int32_t i) { return sine(i, 220.0, 0.5) + sine(i, 1330.0, 0.3) + sine(i, 97.0, 0.15); }),
         false},
    };
}

class LimiterCases : public ::testing::TestWithParam<LimiterCase>
{
};

TEST_P(LimiterCases, StaysUnderTheCeilingWithoutFlatTops)
{
    const LimiterCase& limiterCase = GetParam();
    Limiter limiter(RATE);
    const int32_t delay = limiter.getDelayFrames();
    ASSERT_GE(delay, RATE / 1000) << "at least a millisecond of look-ahead";
    ASSERT_LE(delay, 3 * RATE / 1000);

    // Blocks of uneven sizes, as an audio device asks for them, and the delayed tail after.
    auto samples = limiterCase.input;
    samples.resize(samples.size() + 2 * static_cast<std::size_t>(delay), 0.0F);
    const auto frames = static_cast<int32_t>(samples.size() / 2);
    for (int32_t first = 0, block = 1; first < frames; first += block, block = block * 3 % 1021 + 1)
        limiter.process(samples.data() + 2 * first, std::min(block, frames - first));

    EXPECT_LE(peakOf(samples), limiter.getCeiling() * (1.0F + 1e-6F));
    EXPECT_EQ(0U, countFlatTops(samples));
    EXPECT_EQ(0U, limiter.getClampedSamples()) << "the last-resort clamp never acts";
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(delay); ++i)
        ASSERT_EQ(0.0F, samples[i]) << "the look-ahead comes out first";

    const std::vector<float> heard(samples.begin() + 2 * delay, samples.end());
    if (limiterCase.loud)
    {
        EXPECT_GT(peakOf(heard), 0.95F * limiter.getCeiling()) << "turned down to the ceiling, not below";
        return;
    }
    for (std::size_t i = 0; i < limiterCase.input.size(); ++i)
        ASSERT_EQ(limiterCase.input[i], heard[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Signals, LimiterCases, ::testing::ValuesIn(limiterCases()),
                         [](const ::testing::TestParamInfo<LimiterCase>& info) { return info.param.name; });

TEST(Limiter, GainGlidesDownBeforeASpikeAndBackToExactlyOneAfter)
{
    Limiter limiter(RATE);
    const int32_t delay = limiter.getDelayFrames();
    const int32_t spikeAt = RATE / 10;
    const auto input =
        stereo(RATE * 4, [spikeAt](int32_t i) { return i == spikeAt ? 4.0F : sine(i, 300.0, 0.5); });
    auto samples = input;
    limiter.process(samples.data(), static_cast<int32_t>(samples.size() / 2));

    // The spike leaves the delay at exactly the ceiling.
    EXPECT_NEAR(limiter.getCeiling(), samples[2 * (spikeAt + delay)], 1e-5F);
    // Before it, the gain falls over the look-ahead in even steps, never in one jump.
    float previousGain = 1.0F;
    for (int32_t frame = spikeAt - delay; frame <= spikeAt; ++frame)
    {
        const auto in = input[2 * frame];
        if (std::fabs(in) < 0.05F)
            continue; // too near a zero crossing to read the gain from
        const float gain = samples[2 * (frame + delay)] / in;
        EXPECT_LE(gain, previousGain + 1e-4F) << "frame " << frame;
        EXPECT_GT(gain, previousGain - 0.05F) << "frame " << frame;
        previousGain = gain;
    }
    // Seconds later the release is over: the sine passes bit for bit again.
    EXPECT_EQ(1.0F, limiter.getGain());
    for (int32_t frame = RATE * 4 - 1000; frame < RATE * 4; ++frame)
        ASSERT_EQ(input[2 * (frame - delay)], samples[2 * frame]) << "frame " << frame;
}
} // namespace
