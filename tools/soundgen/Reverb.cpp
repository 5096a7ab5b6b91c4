/*
 * Runs one mono sample at a time through a stereo reverb. For each side, the input goes through
 * eight damped feedback combs in parallel, and their sum then passes through four allpasses in
 * series. The constructor sizes every delay line from the tuning tables, rescaled to the sample
 * rate, and makes the right side's lines longer by a fixed spread. Each line keeps its own index,
 * and each comb keeps a filter state between calls, so process must be called once per sample, in
 * order.
 */
#include "Reverb.h"

#include "Synth.h"

namespace soundgen
{
namespace
{
// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not pile up.
constexpr int COMB_TUNING[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASS_TUNING[] = {556, 441, 341, 225};
constexpr int STEREO_SPREAD = 23;
constexpr float INPUT_GAIN = 0.015F;

std::size_t scaled(int samplesAt44k)
{
    // Rescales a 44.1 kHz delay length to SAMPLE_RATE with integer arithmetic; at 48 kHz, 1116
    // becomes 1116·48000/44100 = 1214.69, truncated to 1214.
    return static_cast<std::size_t>(samplesAt44k * SAMPLE_RATE / 44100);
}
} // namespace

// Size 0 gives feedback 0.7 and size 1 gives 0.98, so the tail stays finite; damping is scaled to
// at most 0.4.
Reverb::Reverb(float size, float damping) : feedback(0.7F + 0.28F * size), damping(damping * 0.4F)
{
    for (int side = 0; side < 2; ++side)
    {
        for (const int tuning : COMB_TUNING)
            combs[side].push_back(Comb{std::vector<float>(scaled(tuning + side * STEREO_SPREAD), 0.0F)});
        for (const int tuning : ALLPASS_TUNING)
            allpasses[side].push_back(
                Allpass{std::vector<float>(scaled(tuning + side * STEREO_SPREAD), 0.0F)});
    }
}

float Reverb::runComb(Comb& comb, float input) const
{
    const float output = comb.buffer[comb.index];
    // A one-pole low-pass inside the feedback loop, so each pass round the comb loses more highs.
    comb.store = output * (1.0F - damping) + comb.store * damping;
    comb.buffer[comb.index] = input + comb.store * feedback;
    // A compare rather than a division: this runs for every sample of minutes of music.
    if (++comb.index == comb.buffer.size())
        comb.index = 0;
    return output;
}

float Reverb::runAllpass(Allpass& allpass, float input)
{
    const float delayed = allpass.buffer[allpass.index];
    allpass.buffer[allpass.index] = input + delayed * 0.5F;
    if (++allpass.index == allpass.buffer.size())
        allpass.index = 0;
    return delayed - input;
}

void Reverb::process(float input, float& left, float& right)
{
    float* outputs[2] = {&left, &right};
    for (int side = 0; side < 2; ++side)
    {
        float sum = 0.0F;
        for (auto& comb : combs[side])
            sum += runComb(comb, input * INPUT_GAIN);
        for (auto& allpass : allpasses[side])
            sum = runAllpass(allpass, sum);
        *outputs[side] = sum;
    }
}
} // namespace soundgen
