#pragma once

#include "Biquad.h"
#include "Random.h"

#include <functional>
#include <vector>

// Building blocks the effects and the music are made from: oscillators, envelopes, noise,
// filtering, mixing and loudness.
namespace soundgen
{
constexpr int SAMPLE_RATE = 48000;
constexpr double PI = 3.14159265358979323846;

using Signal = std::vector<float>;
using Curve = std::function<double(double)>; // a value over time in seconds

struct Stereo
{
    Signal left;
    Signal right;
};

enum class Wave
{
    SINE,
    TRIANGLE,
    SAW, // band-limited, so high notes do not alias into harsh whistles
};

std::size_t frames(double seconds);
double midiToHz(double note);

// Rises over `attack` seconds, then decays exponentially with time constant `decay`.
double pluckEnvelope(double t, double attack, double decay);
// Rises over `attack`, holds until `length`, falls linearly over `release`.
double holdEnvelope(double t, double attack, double length, double release);

// A voice of `seconds` whose frequency and level follow curves of time.
Signal voice(double seconds, Wave wave, const Curve& frequency, const Curve& level);
// A bell or pluck: inharmonic or harmonic partials, the higher ones dying first.
Signal bell(double seconds, double frequency, double decay, bool harmonic);
Signal whiteNoise(double seconds, Random& random);

// Filters `signal` through a biquad whose cutoff follows `frequency` (re-tuned every 32 samples).
Signal filtered(const Signal& signal, Biquad::Type type, const Curve& frequency, double q);
Signal filtered(const Signal& signal, Biquad::Type type, double frequency, double q);
// `signal` times `level` sampled over time.
Signal shaped(Signal signal, const Curve& level);

// Adds `source` × `gain` into `target` from `at` seconds on, growing `target` as needed.
void mixInto(Signal& target, const Signal& source, double at, float gain = 1.0F);
// Folds everything past `length` seconds back onto the start: tails of late notes ring on into
// the next pass of a loop instead of being cut.
void foldLoop(Signal& signal, std::size_t length);
// Adds a mono sound at `at` seconds, placed between left (-1) and right (1) at equal power.
void place(Stereo& mix, const Signal& sound, double at, float gain, float pan);
// Adds a room to a mono sound, keeping `wet` of the reverb; the result grows by `tail` seconds.
Signal withRoom(const Signal& dry, float size, float wet, double tail);

// RMS in dBFS over the loudest window of `seconds` (the whole signal when shorter): how loud a
// short sound is felt to be, where a plain average would count its silent tail.
double loudestWindowDb(const Signal& signal, double seconds = 0.1);
double peakOf(const Signal& signal);
// Scales to `targetDb` by the loudest window, but never past `ceiling` at the peak.
void normalise(Signal& signal, double targetDb, double ceiling = 0.89);
// Short linear fades at both ends, so one-shots start and end on silence.
void fadeEnds(Signal& signal, double fadeInSeconds, double fadeOutSeconds);
} // namespace soundgen

namespace soundgen
{
// Runs `process` over two passes of one loop cycle and keeps the second: filters and rooms then
// start the cycle in the state they end it in, so the loop joins without a seam.
Signal steadyLoop(const Signal& cycle, const std::function<Signal(const Signal&)>& process);
// A hall around a whole loop, keeping `wet` of it; run over two passes so the loop's start carries
// its end's echoes.
Stereo inLoopedHall(const Stereo& dry, float size, float wet);
} // namespace soundgen
