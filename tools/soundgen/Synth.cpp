/*
 * Provides the signal primitives the rest is built from: sample counts, pitch, envelopes,
 * oscillators, bells, noise, biquad filtering, mixing, panning, reverb, loudness and fades.
 * Signals are float vectors at SAMPLE_RATE whose time starts at their first sample. Curves are
 * read at each sample's time in seconds, so each sound is made starting at zero and then shifted
 * into place by mixInto or place. The two loop helpers at the end run the stateful filters or
 * Reverb over a second pass, so the state left at a loop's end carries into its start.
 */
#include "Synth.h"

#include "Reverb.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
constexpr std::size_t RETUNE_INTERVAL = 32;

// Smooths the saw's jump over one sample either side (polyBLEP), removing most aliasing.
double polyBlep(double phase, double increment)
{
    // Within one increment after the wrap, t runs from 0 to 1 and the correction from -1 to 0;
    // just before the wrap, t runs from -1 to 0 and the correction from 0 to 1.
    if (phase < increment)
    {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment)
    {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double waveAt(Wave wave, double phase, double increment)
{
    switch (wave)
    {
    case Wave::SINE:
        return std::sin(2.0 * PI * phase);
    case Wave::TRIANGLE:
        // Phase 0 gives -1, phase 0.5 gives 1 and phase 1 gives -1 again.
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::SAW:
        return 2.0 * phase - 1.0 - polyBlep(phase, increment);
    }
    return 0.0;
}
} // namespace

std::size_t frames(double seconds)
{
    // Rounds to the nearest sample and treats negative durations as zero; for example, 0.004 s is
    // 192 frames at 48 kHz.
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * SAMPLE_RATE)));
}

double midiToHz(double note)
{
    // Note 69 is 440 Hz and every 12 notes double the frequency, so note 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double pluckEnvelope(double t, double attack, double decay)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

double holdEnvelope(double t, double attack, double length, double release)
{
    if (t < 0.0)
        return 0.0;
    // A zero attack starts at full level instead of dividing by zero.
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    if (t < length)
        return rise;
    // After length, a linear ramp falls from 1 to 0 over release seconds, times the attack ramp,
    // and stays at 0.
    return std::max(0.0, 1.0 - (t - length) / release) * rise;
}

Signal voice(double seconds, Wave wave, const Curve& frequency, const Curve& level)
{
    Signal out(frames(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The frequency curve is read at every sample and the phase is accumulated rather than
        // computed as f·t, so pitch sweeps stay continuous.
        const double increment = frequency(t) / SAMPLE_RATE;
        out[i] = static_cast<float>(waveAt(wave, phase, increment) * level(t));
        phase += increment;
        // Keeps the phase in [0, 1), the range waveAt and polyBlep expect.
        phase -= std::floor(phase);
    }
    return out;
}

Signal bell(double seconds, double frequency, double decay, bool harmonic)
{
    // Harmonic partials make a plucked string, stretched ones a small bell.
    const double harmonicRatios[] = {1.0, 2.0, 3.0, 4.0, 5.0};
    const double bellRatios[] = {1.0, 2.01, 2.76, 4.07, 5.43};
    const double amplitudes[] = {1.0, 0.45, 0.25, 0.12, 0.06};
    const double* ratios = harmonic ? harmonicRatios : bellRatios;
    Signal out(frames(seconds), 0.0F);
    for (int partial = 0; partial < 5; ++partial)
    {
        const double partialFrequency = frequency * ratios[partial];
        // Partials above 0.45 of the sample rate (21.6 kHz) would alias; the ratios only rise, so
        // every later partial would too, and the loop stops.
        if (partialFrequency > SAMPLE_RATE * 0.45)
            break;
        // Higher partials die faster; partial 4 gets decay / 4.2.
        const double partialDecay = decay / (1.0 + 0.8 * partial);
        // Rotating a phasor and shrinking the envelope step by step is far cheaper than calling
        // sin and exp for every sample, and a minute of music has hundreds of these.
        const double step = 2.0 * PI * partialFrequency / SAMPLE_RATE;
        const double rotateCos = std::cos(step);
        const double rotateSin = std::sin(step);
        // A per-sample factor that lowers the level by a factor of e every partialDecay seconds.
        const double shrink = std::exp(-1.0 / (partialDecay * SAMPLE_RATE));
        const std::size_t attack = frames(0.004);
        // Starting at (1, 0) and outputting the imaginary part makes each partial a sine from
        // phase zero, so every bell starts from silence.
        double re = 1.0;
        double im = 0.0;
        double level = amplitudes[partial];
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            const double rise = i < attack ? static_cast<double>(i) / static_cast<double>(attack) : 1.0;
            out[i] += static_cast<float>(im * level * rise);
            const double nextRe = re * rotateCos - im * rotateSin;
            im = re * rotateSin + im * rotateCos;
            re = nextRe;
            // The level holds during the 4 ms attack ramp and decays only afterwards.
            if (i >= attack)
                level *= shrink;
        }
    }
    fadeEnds(out, 0.0, std::min(0.03, seconds * 0.2)); // cut short while still ringing would click
    return out;
}

Signal whiteNoise(double seconds, Random& random)
{
    Signal out(frames(seconds));
    for (auto& sample : out)
        sample = random.bipolar();
    return out;
}

Signal filtered(const Signal& signal, Biquad::Type type, const Curve& frequency, double q)
{
    Biquad filter(type, frequency(0.0), q);
    Signal out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        // Retuning costs more than one filtered sample, so the curve is read every 32 samples
        // (about 0.67 ms); the tune at i = 0 repeats the constructor's.
        if (i % RETUNE_INTERVAL == 0)
            filter.tune(frequency(static_cast<double>(i) / SAMPLE_RATE), q);
        out[i] = filter.process(signal[i]);
    }
    return out;
}

Signal filtered(const Signal& signal, Biquad::Type type, double frequency, double q)
{
    Biquad filter(type, frequency, q);
    Signal out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
        out[i] = filter.process(signal[i]);
    return out;
}

Signal shaped(Signal signal, const Curve& level)
{
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] *= static_cast<float>(level(static_cast<double>(i) / SAMPLE_RATE));
    return signal;
}

void mixInto(Signal& target, const Signal& source, double at, float gain)
{
    const std::size_t start = frames(at);
    // A source reaching past the end extends target with zeros; existing samples are never
    // dropped.
    if (target.size() < start + source.size())
        target.resize(start + source.size(), 0.0F);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[start + i] += source[i] * gain;
}

void foldLoop(Signal& signal, std::size_t length)
{
    // Wraps each sample past length onto index i mod length, where length is in samples. With
    // length 100, sample 250 lands on 50, so a tail longer than two loops wraps more than once.
    for (std::size_t i = length; i < signal.size(); ++i)
        signal[i % length] += signal[i];
    signal.resize(length, 0.0F);
}

void place(Stereo& mix, const Signal& sound, double at, float gain, float pan)
{
    // Maps pan -1..1 to an angle of 0..π/2. Pan -1 sends everything left, and pan 0 gives both
    // sides cos(π/4) ≈ 0.707, so the summed power stays the same.
    const double angle = (pan + 1.0) * PI / 4.0;
    mixInto(mix.left, sound, at, gain * static_cast<float>(std::cos(angle)));
    mixInto(mix.right, sound, at, gain * static_cast<float>(std::sin(angle)));
}

Signal withRoom(const Signal& dry, float size, float wet, double tail)
{
    Reverb reverb(size, 0.5F);
    Signal out(dry.size() + frames(tail), 0.0F);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float input = i < dry.size() ? dry[i] : 0.0F;
        float left = 0.0F;
        float right = 0.0F;
        reverb.process(input, left, right);
        // The wet stereo pair is summed back to mono on top of the dry signal at unity.
        out[i] = input + wet * (left + right);
    }
    return out;
}

double loudestWindowDb(const Signal& signal, double seconds)
{
    // The window is at least one sample and at most the whole signal; the default 0.1 s is 4800
    // samples.
    const std::size_t window = std::max<std::size_t>(1, std::min(frames(seconds), signal.size()));
    double sum = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        // A running sum of squares: each new sample is added and the one leaving the window
        // subtracted, so one pass finds the loudest window.
        sum += static_cast<double>(signal[i]) * signal[i];
        if (i >= window)
            sum -= static_cast<double>(signal[i - window]) * signal[i - window];
        if (i + 1 >= window)
            loudest = std::max(loudest, sum);
    }
    // Rounding in the running subtraction can leave a tiny negative sum; a silent signal is
    // floored at 1e-9, which is -180 dB.
    const double rms = std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

double peakOf(const Signal& signal)
{
    double peak = 0.0;
    for (const float sample : signal)
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    return peak;
}

void normalise(Signal& signal, double targetDb, double ceiling)
{
    const double byLoudness = std::pow(10.0, (targetDb - loudestWindowDb(signal)) / 20.0);
    const double byPeak = ceiling / std::max(peakOf(signal), 1e-9);
    // The smaller of the two gains wins. A loudness gain of 2.0 with a peak of 0.6 gives min(2.0,
    // 0.89 / 0.6 ≈ 1.48), so the peak lands on the ceiling.
    const auto gain = static_cast<float>(std::min(byLoudness, byPeak));
    for (auto& sample : signal)
        sample *= gain;
}

void fadeEnds(Signal& signal, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t fadeIn = std::min(frames(fadeInSeconds), signal.size());
    const std::size_t fadeOut = std::min(frames(fadeOutSeconds), signal.size());
    // The first fade-in sample and the very last sample are multiplied by 0, so both ends are
    // exactly silent; a fade longer than the signal covers all of it.
    for (std::size_t i = 0; i < fadeIn; ++i)
        signal[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}
} // namespace soundgen

namespace soundgen
{
Signal steadyLoop(const Signal& cycle, const std::function<Signal(const Signal&)>& process)
{
    Signal twice = cycle;
    twice.insert(twice.end(), cycle.begin(), cycle.end());
    // process must return at least twice the cycle's length, since the second half is cut out of
    // its result.
    const Signal processed = process(twice);
    return Signal(processed.begin() + static_cast<std::ptrdiff_t>(cycle.size()),
                  processed.begin() + static_cast<std::ptrdiff_t>(2 * cycle.size()));
}

Stereo inLoopedHall(const Stereo& dry, float size, float wet)
{
    const std::size_t length = dry.left.size();
    // One Reverb lives across both passes. The first pass only fills its delay lines; the second
    // overwrites out, with the loop's own tail already ringing at its start.
    Reverb reverb(size, 0.5F);
    Stereo out{Signal(length), Signal(length)};
    for (std::size_t pass = 0; pass < 2; ++pass)
    {
        for (std::size_t i = 0; i < length; ++i)
        {
            float left = 0.0F;
            float right = 0.0F;
            // The hall is fed the mono average of both sides; right must be at least as long as
            // left.
            reverb.process(0.5F * (dry.left[i] + dry.right[i]), left, right);
            out.left[i] = dry.left[i] + wet * left;
            out.right[i] = dry.right[i] + wet * right;
        }
    }
    return out;
}
} // namespace soundgen
