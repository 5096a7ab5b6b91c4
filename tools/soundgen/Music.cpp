#include "Music.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
using Type = Biquad::Type;

// Notes may ring past the end of the loop by this much; the overhang is folded onto the start.
constexpr double TAIL_SECONDS = 8.0;
constexpr double BARS_PER_CHORD = 2.0;

struct Chord
{
    int notes[3]; // MIDI, around the third octave
};

// i - VI - iv - V, then i - VI - VII - V: the major V pulls back to the first bar at the loop.
const Chord CHORDS[] = {{{50, 53, 57}}, {{46, 50, 53}}, {{43, 46, 50}}, {{45, 49, 52}},
                        {{50, 53, 57}}, {{46, 50, 53}}, {{48, 52, 55}}, {{45, 49, 52}}};

struct Note
{
    double beat;
    double beats;
    int pitch;
};

// The flute line over the second half, an octave above where it is written here.
const Note MELODY[] = {{32, 2, 74}, {34, 1, 72}, {35, 1, 69}, {36, 4, 69}, {40, 2, 70},
                       {42, 1, 69}, {43, 1, 65}, {44, 4, 62}, {48, 2, 67}, {50, 1, 69},
                       {51, 1, 72}, {52, 4, 64}, {56, 2, 61}, {58, 2, 64}, {60, 4, 69}};

double seconds(double beats)
{
    return beats * Music::BEAT_SECONDS;
}

// A frequency rounded to whole cycles per loop, for the parts that never stop sounding.
double loopFrequency(double hertz)
{
    return std::round(hertz * Music::LENGTH_SECONDS) / Music::LENGTH_SECONDS;
}

double loopSine(double t, double periodSeconds, double phase = 0.0)
{
    return std::sin(2.0 * PI * t / periodSeconds + phase);
}

Curve constant(double value)
{
    return [value](double) { return value; };
}

void addDrone(Stereo& mix)
{
    // D and A far down, each side slightly detuned from the other, breathing through a slow filter.
    const Curve cutoff = [](double t) { return 300.0 + 140.0 * loopSine(t, 16.0); };
    const Curve swell = [](double t) { return 0.8 + 0.2 * loopSine(t, 32.0); };
    const double length = Music::LENGTH_SECONDS;
    for (int side = 0; side < 2; ++side)
    {
        const double detune = side == 0 ? 0.997 : 1.003;
        Signal drone(frames(length), 0.0F);
        for (const int pitch : {38, 45})
            mixInto(drone, voice(length, Wave::SAW, constant(loopFrequency(midiToHz(pitch) * detune)), swell),
                    0.0);
        drone = steadyLoop(drone, [&cutoff](const Signal& signal)
                           { return filtered(signal, Type::LOW_PASS, cutoff, 0.9); });
        mixInto(side == 0 ? mix.left : mix.right, drone, 0.0, 0.08F);
    }
}

void addPad(Stereo& mix)
{
    // Each chord as a slow-swelling string pad, one detuned copy per side.
    for (std::size_t chord = 0; chord < std::size(CHORDS); ++chord)
    {
        const double start = seconds(static_cast<double>(chord) * BARS_PER_CHORD * Music::BEATS_PER_BAR);
        const double length = seconds(BARS_PER_CHORD * Music::BEATS_PER_BAR);
        const Curve level = [length](double t) { return holdEnvelope(t, 2.0, length, 2.5); };
        for (const int pitch : CHORDS[chord].notes)
        {
            for (int side = 0; side < 2; ++side)
            {
                const double frequency = midiToHz(pitch) * (side == 0 ? 0.998 : 1.002);
                const Signal tone = filtered(voice(length + 2.5, Wave::SAW, constant(frequency), level),
                                             Type::LOW_PASS, 700.0, 0.7);
                mixInto(side == 0 ? mix.left : mix.right, tone, start, 0.07F);
            }
        }
    }
}

void addArpeggio(Stereo& mix, Random& random)
{
    // Eighth notes climbing and falling through the chord, low and plucked like a harp.
    const int pattern[] = {0, 1, 2, 1, 3, 2, 1, 2, 0, 2, 1, 2, 3, 2, 1, 0};
    const int notesPerChord = static_cast<int>(std::size(pattern));
    for (std::size_t chord = 0; chord < std::size(CHORDS); ++chord)
    {
        const int tones[] = {CHORDS[chord].notes[0], CHORDS[chord].notes[1], CHORDS[chord].notes[2],
                             CHORDS[chord].notes[0] + 12};
        for (int index = 0; index < notesPerChord; ++index)
        {
            const double beat = (static_cast<double>(chord) * notesPerChord + index) * 0.5;
            const double accent = index % 2 == 0 ? 0.8 : 0.6;
            const auto gain = static_cast<float>(accent * random.between(0.88, 1.0));
            const auto pan = static_cast<float>(0.35 * std::sin(2.0 * PI * index / notesPerChord));
            const Signal pluck = filtered(bell(2.5, midiToHz(tones[pattern[index]] + 12), 0.7, true),
                                          Type::LOW_PASS, 2500.0, 0.7);
            place(mix, pluck, seconds(beat), 0.5F * gain, pan);
        }
    }
}

void addMelody(Stereo& mix)
{
    // A breathy flute: triangle through a soft filter, with vibrato that sets in late.
    for (const Note& note : MELODY)
    {
        const double length = seconds(note.beats) - 0.1;
        const double frequency = midiToHz(note.pitch + 12);
        const Curve pitch = [frequency](double t)
        { return frequency * (1.0 + 0.004 * std::min(1.0, t / 0.6) * std::sin(2.0 * PI * 5.0 * t)); };
        const Curve level = [length](double t) { return holdEnvelope(t, 0.12, length, 0.6); };
        const Signal tone =
            filtered(voice(length + 0.6, Wave::TRIANGLE, pitch, level), Type::LOW_PASS, 1800.0, 0.7);
        place(mix, tone, seconds(note.beat), 0.12F, 0.15F);
    }
}

Signal kick(Random& random)
{
    Signal out = voice(
        0.9, Wave::SINE, [](double t) { return 42.0 + 38.0 * std::exp(-t / 0.04); },
        [](double t) { return pluckEnvelope(t, 0.003, 0.18); });
    mixInto(out,
            shaped(filtered(whiteNoise(0.1, random), Type::LOW_PASS, 200.0, 0.7),
                   [](double t) { return pluckEnvelope(t, 0.002, 0.03); }),
            0.0, 0.3F);
    return out;
}

void addPercussion(Stereo& mix, Random& random)
{
    // A slow heartbeat from the third bar on, brushes on the off-beats from the fifth, and a low
    // tom leading into every fourth bar.
    const Signal beat = kick(random);
    Signal tom = voice(
        0.8, Wave::SINE, [](double t) { return 90.0 + 40.0 * std::exp(-t / 0.05); },
        [](double t) { return pluckEnvelope(t, 0.003, 0.25); });
    fadeEnds(tom, 0.0, 0.05);
    for (int bar = 0; bar < Music::BARS; ++bar)
    {
        const double barStart = static_cast<double>(bar * Music::BEATS_PER_BAR);
        if (bar >= 2)
        {
            place(mix, beat, seconds(barStart), 0.5F, 0.0F);
            place(mix, beat, seconds(barStart) + 0.25, 0.4F, 0.0F);
            place(mix, beat, seconds(barStart + 2.0), 0.45F, 0.0F);
            place(mix, beat, seconds(barStart + 2.0) + 0.25, 0.28F, 0.0F);
        }
        if (bar >= 4)
        {
            for (int offbeat = 0; offbeat < Music::BEATS_PER_BAR; ++offbeat)
            {
                const Signal brush = shaped(filtered(whiteNoise(0.12, random), Type::BAND_PASS, 6000.0, 1.2),
                                            [](double t) { return pluckEnvelope(t, 0.004, 0.03); });
                place(mix, brush, seconds(barStart + offbeat + 0.5),
                      static_cast<float>(random.between(0.1, 0.16)), 0.4F);
            }
        }
        if (bar % 4 == 3)
        {
            place(mix, tom, seconds(barStart + 3.5), 0.35F, -0.2F);
            place(mix, tom, seconds(barStart + 3.75), 0.25F, -0.2F);
        }
    }
}

void addWind(Stereo& mix, Random& random)
{
    // Night air through the valley: band-passed noise swelling and turning slowly, its own per side.
    const double length = Music::LENGTH_SECONDS;
    for (int side = 0; side < 2; ++side)
    {
        const double phase = side * PI / 2.0;
        const Curve centre = [phase](double t) { return 550.0 + 250.0 * loopSine(t, 32.0, phase); };
        const Curve gust = [phase](double t) { return 0.55 + 0.45 * loopSine(t, 16.0, phase); };
        const Signal noise = shaped(whiteNoise(length, random), gust);
        const Signal wind = steadyLoop(noise, [&centre](const Signal& signal)
                                       { return filtered(signal, Type::BAND_PASS, centre, 0.8); });
        mixInto(side == 0 ? mix.left : mix.right, wind, 0.0, 0.05F);
    }
}

} // namespace

Stereo Music::compose() const
{
    Random random(2026);
    const std::size_t length = frames(LENGTH_SECONDS);
    Stereo notes{Signal(frames(LENGTH_SECONDS + TAIL_SECONDS), 0.0F),
                 Signal(frames(LENGTH_SECONDS + TAIL_SECONDS), 0.0F)};
    addPad(notes);
    addArpeggio(notes, random);
    addMelody(notes);
    addPercussion(notes, random);
    foldLoop(notes.left, length);
    foldLoop(notes.right, length);

    addDrone(notes);
    addWind(notes, random);
    // The hall around everything, one space for every part.
    return inLoopedHall(notes, 0.85F, 0.45F);
}
} // namespace soundgen
