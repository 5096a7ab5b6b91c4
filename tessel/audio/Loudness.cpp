#include "tessel/audio/Loudness.h"

#include "tessel/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tessel::audio
{
namespace
{
constexpr double PI = 3.14159265358979323846;
constexpr double BLOCK_SECONDS = 0.4;
constexpr int32_t BLOCK_STEPS = 4; // blocks start every 100 ms
constexpr double ABSOLUTE_GATE = -70.0;
constexpr double RELATIVE_GATE = -10.0;

struct Biquad
{
    double b0, b1, b2, a1, a2;
    double z1 = 0.0;
    double z2 = 0.0;

    double run(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of BS.1770's K-weighting at any rate: a shelf of about +4 dB above 1.5 kHz (the
// head), then a high pass near 38 Hz. At 48 kHz these give the standard's tabled coefficients.
Biquad headShelf(double rate)
{
    const double k = std::tan(PI * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPass(double rate)
{
    const double k = std::tan(PI * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double decibels(double power)
{
    return power > 0.0 ? 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

double blockLufs(double power)
{
    return -0.691 + decibels(power);
}
} // namespace

Loudness Loudness::measure(const WavFile& sound)
{
    Loudness result;
    const int64_t frames = sound.getFrameCount();
    const int32_t channels = sound.channels;
    result.seconds = sound.sampleRate > 0 ? static_cast<double>(frames) / sound.sampleRate : 0.0;

    // Per frame: the plain mean square over the channels, and the K-weighted sum over them
    // (BS.1770 adds the channels' powers; front left and right weigh 1).
    std::vector<double> plain(static_cast<std::size_t>(frames));
    std::vector<double> weighted(static_cast<std::size_t>(frames));
    double peak = 0.0;
    double total = 0.0;
    const double rate = std::max(sound.sampleRate, 1);
    for (int32_t channel = 0; channel < channels; ++channel)
    {
        Biquad shelf = headShelf(rate);
        Biquad pass = highPass(rate);
        for (int64_t frame = 0; frame < frames; ++frame)
        {
            const double x = sound.samples[static_cast<std::size_t>(frame * channels + channel)];
            const double k = pass.run(shelf.run(x));
            peak = std::max(peak, std::fabs(x));
            total += x * x;
            plain[static_cast<std::size_t>(frame)] += x * x / channels;
            weighted[static_cast<std::size_t>(frame)] += k * k;
        }
    }
    result.peakDb = peak > 0.0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
    result.rmsDb = decibels(frames > 0 ? total / static_cast<double>(frames * channels) : 0.0);

    // Sums over a sliding window by running totals; a sound shorter than the window is one window.
    const auto window =
        std::clamp<int64_t>(std::llround(BLOCK_SECONDS * rate), 1, std::max<int64_t>(frames, 1));
    double loudest = 0.0;
    double running = 0.0;
    for (int64_t frame = 0; frame < frames; ++frame)
    {
        running += plain[static_cast<std::size_t>(frame)];
        if (frame >= window)
            running -= plain[static_cast<std::size_t>(frame - window)];
        if (frame + 1 >= window)
            loudest = std::max(loudest, running);
    }
    result.loudestWindowDb = decibels(loudest / static_cast<double>(window));

    // Gated blocks of 400 ms every 100 ms; only whole blocks count.
    const auto block = std::llround(BLOCK_SECONDS * rate);
    const int64_t step = std::max<int64_t>(block / BLOCK_STEPS, 1);
    std::vector<double> blockPowers;
    for (int64_t first = 0; first + block <= frames; first += step)
    {
        double sum = 0.0;
        for (int64_t frame = first; frame < first + block; ++frame)
            sum += weighted[static_cast<std::size_t>(frame)];
        const double power = sum / static_cast<double>(block);
        if (blockLufs(power) > ABSOLUTE_GATE)
            blockPowers.push_back(power);
    }
    const auto meanAbove = [&blockPowers](double gate)
    {
        double sum = 0.0;
        std::size_t count = 0;
        for (const double power : blockPowers)
        {
            if (blockLufs(power) > gate)
            {
                sum += power;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    const double relativeGate = blockLufs(meanAbove(ABSOLUTE_GATE)) + RELATIVE_GATE;
    result.integratedLufs = blockLufs(meanAbove(relativeGate));
    return result;
}
} // namespace tessel::audio
