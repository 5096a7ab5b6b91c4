/*
 * Turns a Theme's settings into a seamless looping stereo track and defines four preset themes.
 * compose renders the timed parts into a buffer eight seconds longer than the loop and folds the
 * overhang onto the start. It then adds drone and wind, which are built to the exact loop length
 * and made seamless with steadyLoop, and wraps everything in a looped hall. One Random seeded from
 * the theme passes through the parts in a fixed order, so output repeats exactly, but enabling or
 * disabling a random-drawing part shifts the draws of every later one.
 */
#include "Theme.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
using Type = Biquad::Type;

// Starting overhang for sounds that ring past the loop's end; mixInto still grows the buffer if
// one runs further, and foldLoop wraps all of it.
constexpr double TAIL_SECONDS = 8.0;
// Patterns have one character per sixteenth note, sixteen to a bar.
constexpr int STEPS_PER_BAR = 16;

Curve constant(double value)
{
    return [value](double) { return value; };
}

// A modulation that makes whole cycles in the loop: `cycles` of them over `length` seconds.
double loopSine(double t, double length, int cycles, double phase = 0.0)
{
    // With whole cycles the value at t = length equals the value at t = 0, so the modulation has
    // no jump at the loop point.
    return std::sin(2.0 * PI * cycles * t / length + phase);
}

double loopFrequency(double hertz, double length)
{
    // Rounds to a whole number of cycles per loop, so an oscillator ends in the phase it started
    // in; 110.3 Hz over 48 s becomes 5294 / 48 ≈ 110.29 Hz.
    return std::round(hertz * length) / length;
}

void addDrone(const Theme& theme, Stereo& mix)
{
    // Low notes, each side slightly detuned from the other, breathing through a slow filter.
    const double length = theme.lengthSeconds();
    const double base = theme.droneCutoff;
    // The cutoff sweeps ±45% around the base four times per loop, so 260 Hz moves between 143 and
    // 377 Hz; the level swells between 0.6 and 1 twice per loop.
    const Curve cutoff = [base, length](double t) { return base + 0.45 * base * loopSine(t, length, 4); };
    const Curve swell = [length](double t) { return 0.8 + 0.2 * loopSine(t, length, 2); };
    for (int side = 0; side < 2; ++side)
    {
        // Opposite detunes of about 5 cents per side widen the drone; loopFrequency then snaps
        // each side to whole cycles.
        const double detune = side == 0 ? 0.997 : 1.003;
        Signal drone(frames(length), 0.0F);
        for (const int pitch : theme.drone)
            mixInto(
                drone,
                voice(length, Wave::SAW, constant(loopFrequency(midiToHz(pitch) * detune, length)), swell),
                0.0);
        // The filter keeps state, so steadyLoop runs it over two copies of the drone and keeps the
        // second, which joins without a click.
        drone = steadyLoop(drone, [&cutoff](const Signal& signal)
                           { return filtered(signal, Type::LOW_PASS, cutoff, 0.9); });
        mixInto(side == 0 ? mix.left : mix.right, drone, 0.0, theme.droneGain);
    }
}

void addPad(const Theme& theme, Stereo& mix)
{
    // Each chord as a slow-swelling string pad, one detuned copy per side; the filter is linear,
    // so it runs once over each side's sum rather than once per voice.
    const double length = theme.barsPerChord * Theme::BEATS_PER_BAR * theme.beatSeconds();
    const double attack = theme.padAttack;
    // The release is at most 2.5 s and at most half a chord. Each voice runs length + release, so
    // it overlaps the next chord's attack.
    const double release = std::min(2.5, length / 2.0);
    const Curve level = [length, attack, release](double t)
    { return holdEnvelope(t, attack, length, release); };
    Stereo pad;
    for (std::size_t chord = 0; chord < theme.chords.size(); ++chord)
    {
        for (const int pitch : theme.chords[chord])
        {
            for (int side = 0; side < 2; ++side)
            {
                // About 3.5 cents either way, a different amount per side.
                const double frequency = midiToHz(pitch) * (side == 0 ? 0.998 : 1.002);
                // Chord i starts at i × its length; the pad grows as chords are added.
                mixInto(side == 0 ? pad.left : pad.right,
                        voice(length + release, Wave::SAW, constant(frequency), level),
                        static_cast<double>(chord) * length);
            }
        }
    }
    mixInto(mix.left, filtered(pad.left, Type::LOW_PASS, theme.padCutoff, 0.7), 0.0, theme.padGain);
    mixInto(mix.right, filtered(pad.right, Type::LOW_PASS, theme.padCutoff, 0.7), 0.0, theme.padGain);
}

void addArpeggio(const Theme& theme, Stereo& mix, Random& random)
{
    const auto steps =
        static_cast<int>(std::lround(theme.barsPerChord * Theme::BEATS_PER_BAR / theme.arpeggioStep));
    const auto pattern = static_cast<int>(theme.arpeggio.size());
    const double firstBeat = theme.arpeggioFromBar * Theme::BEATS_PER_BAR;
    // A pluck has died away (-40 dB) after about four of its time constants.
    const double ring = std::max(0.5, 4.0 * theme.arpeggioDecay);
    Stereo plucks;
    for (std::size_t chord = 0; chord < theme.chords.size(); ++chord)
    {
        const auto& notes = theme.chords[chord];
        // The fourth tone is the root an octave up; the pattern's values pick among these four and
        // are clamped into 0..3.
        const int tones[] = {notes[0], notes[1], notes[2], notes[0] + 12};
        for (int step = 0; step < steps; ++step)
        {
            // Absolute beat of this step. Steps before arpeggioFromBar are skipped before any
            // random draw, so moving the start bar changes the draws of later parts.
            const double beat = (static_cast<double>(chord) * steps + step) * theme.arpeggioStep;
            if (beat < firstBeat)
                continue;
            const int tone =
                tones[std::clamp(theme.arpeggio[static_cast<std::size_t>(step % pattern)], 0, 3)];
            // Even steps are accented at 0.8 and odd ones get 0.6; each is also scaled by a random
            // 0.88..1.0.
            const double accent = step % 2 == 0 ? 0.8 : 0.6;
            const auto gain = static_cast<float>(accent * random.between(0.88, 1.0));
            // The pan traces one sine cycle across each chord, up to 0.35 either side.
            const auto pan = static_cast<float>(0.35 * std::sin(2.0 * PI * step / steps));
            place(plucks,
                  bell(ring, midiToHz(tone + theme.arpeggioTranspose), theme.arpeggioDecay,
                       !theme.arpeggioBells),
                  beat * theme.beatSeconds(), gain, pan);
        }
    }
    // Softened once over each side's sum (the filter is linear).
    mixInto(mix.left, filtered(plucks.left, Type::LOW_PASS, 2500.0, 0.7), 0.0, theme.arpeggioGain);
    mixInto(mix.right, filtered(plucks.right, Type::LOW_PASS, 2500.0, 0.7), 0.0, theme.arpeggioGain);
}

void addMelody(const Theme& theme, Stereo& mix)
{
    for (const Theme::Note& note : theme.melody)
    {
        // Each note stops 0.08 s before its written length to leave a breath, then releases over
        // 0.4 s, so the voice is 0.4 s longer.
        const double length = note.beats * theme.beatSeconds() - 0.08;
        const double frequency = midiToHz(note.pitch + theme.melodyTranspose);
        const Curve pitch = [frequency](double t)
        { return frequency * (1.0 + 0.004 * std::min(1.0, t / 0.5) * std::sin(2.0 * PI * 5.0 * t)); };
        const Curve level = [length](double t) { return holdEnvelope(t, 0.06, length, 0.4); };
        const Signal tone = filtered(voice(length + 0.4, theme.melodyWave, pitch, level), Type::LOW_PASS,
                                     theme.melodyCutoff, 0.7);
        // note.beat, turned into seconds, sets where the note starts; notes near the loop's end
        // spill into the tail and are wrapped later.
        place(mix, tone, note.beat * theme.beatSeconds(), theme.melodyGain, 0.15F);
    }
}

// The chord whose time `beat` falls in.
const std::array<int, 3>& chordAt(const Theme& theme, double beat)
{
    // Dividing the beat by the beats per chord picks the chord; the index is clamped, so beats
    // past the last chord reuse it.
    const auto index = static_cast<std::size_t>(beat / (theme.barsPerChord * Theme::BEATS_PER_BAR));
    return theme.chords[std::min(index, theme.chords.size() - 1)];
}

float stepGain(char mark)
{
    // 'o' marks a softer hit at 0.55; any other mark that isn't a rest plays at full level.
    return mark == 'o' ? 0.55F : 1.0F;
}

void addBass(const Theme& theme, Stereo& mix)
{
    // A plucked saw an octave under the chords, its filter snapping shut after every note.
    const double sixteenth = theme.beatSeconds() / 4.0;
    for (int bar = theme.bassFromBar; bar < theme.bars; ++bar)
    {
        // Only the first sixteen marks of the pattern are read.
        for (int step = 0; step < STEPS_PER_BAR && step < static_cast<int>(theme.bass.size()); ++step)
        {
            const char mark = theme.bass[static_cast<std::size_t>(step)];
            if (mark == '.')
                continue;
            const double beat = bar * Theme::BEATS_PER_BAR + step / 4.0;
            // The current chord's root an octave down; '8' plays it an octave up again, '5' a
            // fifth above, any other mark the root.
            const int root = chordAt(theme, beat)[0] - 12;
            const int pitch = mark == '8' ? root + 12 : mark == '5' ? root + 7 : root;
            // Two sixteenths long, capped at 0.6 s.
            const double length = std::min(0.6, 2.0 * sixteenth);
            Signal note = filtered(
                voice(length, Wave::SAW, constant(midiToHz(pitch)),
                      [](double t) { return pluckEnvelope(t, 0.004, 0.12); }),
                Type::LOW_PASS, [](double t) { return 180.0 + 1400.0 * std::exp(-t / 0.05); }, 1.1);
            fadeEnds(note, 0.0, 0.01);
            place(mix, note, beat * theme.beatSeconds(), theme.bassGain * stepGain(mark), 0.0F);
        }
    }
}

Signal kick(Random& random)
{
    // A sine sweeping from 105 Hz down to 45 Hz, plus a 50 ms low-passed noise click mixed in at
    // 0.4.
    Signal out = voice(
        0.5, Wave::SINE, [](double t) { return 45.0 + 60.0 * std::exp(-t / 0.03); },
        [](double t) { return pluckEnvelope(t, 0.002, 0.12); });
    mixInto(out,
            shaped(filtered(whiteNoise(0.05, random), Type::LOW_PASS, 1200.0, 0.7),
                   [](double t) { return pluckEnvelope(t, 0.001, 0.01); }),
            0.0, 0.4F);
    fadeEnds(out, 0.0, 0.02);
    return out;
}

Signal snare(Random& random)
{
    // A tone falling from 230 to 170 Hz, under band-passed noise mixed in louder than it.
    Signal out = voice(
        0.25, Wave::SINE, [](double t) { return 170.0 + 60.0 * std::exp(-t / 0.02); },
        [](double t) { return pluckEnvelope(t, 0.001, 0.05); });
    mixInto(out,
            shaped(filtered(whiteNoise(0.25, random), Type::BAND_PASS, 2200.0, 0.8),
                   [](double t) { return pluckEnvelope(t, 0.001, 0.06); }),
            0.0, 1.1F);
    fadeEnds(out, 0.0, 0.02);
    return out;
}

Signal hat(Random& random)
{
    // High-passed noise that dies within a few tens of milliseconds.
    Signal out = shaped(filtered(whiteNoise(0.08, random), Type::HIGH_PASS, 7000.0, 0.7),
                        [](double t) { return pluckEnvelope(t, 0.0005, 0.018); });
    fadeEnds(out, 0.0, 0.01);
    return out;
}

Signal tom(double hertz)
{
    // The pitch starts 40 Hz above hertz and settles on it within about 0.05 s; addDrums uses 140
    // and 95 Hz.
    Signal out = voice(
        0.6, Wave::SINE, [hertz](double t) { return hertz + 40.0 * std::exp(-t / 0.05); },
        [](double t) { return pluckEnvelope(t, 0.003, 0.18); });
    fadeEnds(out, 0.0, 0.05);
    return out;
}

void addDrums(const Theme& theme, Stereo& mix, Random& random)
{
    // The kick and toms are built once and reused; only snares and hats draw new noise for each
    // hit.
    const Signal kicked = kick(random);
    const Signal high = tom(140.0);
    const Signal low = tom(95.0);
    const double sixteenth = theme.beatSeconds() / 4.0;
    struct Line
    {
        // A reference into the theme rather than a copy; lines is rebuilt at every step.
        const Theme::Pattern& pattern;
        int fromBar;
        float gain;
        float pan;
    };
    for (int bar = 0; bar < theme.bars; ++bar)
    {
        const double barStart = bar * Theme::BEATS_PER_BAR * theme.beatSeconds();
        // With fills on, bars 3, 7, 11 and so on each end with a fill.
        const bool fill = theme.fills && bar % 4 == 3;
        for (int step = 0; step < STEPS_PER_BAR; ++step)
        {
            const double at = barStart + step * sixteenth;
            if (fill && step >= 12)
            {
                // The fill takes the bar's last beat: four toms falling.
                place(mix, step < 14 ? high : low, at, theme.drumGain * 0.7F, step % 2 == 0 ? -0.3F : 0.3F);
                continue;
            }
            const Line lines[] = {{theme.kick, theme.kickFromBar, 1.0F, 0.0F},
                                  {theme.snare, theme.snareFromBar, 0.45F, 0.1F},
                                  {theme.hat, theme.hatFromBar, 0.22F, 0.35F}};
            for (std::size_t line = 0; line < std::size(lines); ++line)
            {
                const auto& pattern = lines[line].pattern;
                // A line is silent before its fromBar, past the end of its pattern and on '.'
                // steps.
                if (bar < lines[line].fromBar || step >= static_cast<int>(pattern.size()) ||
                    pattern[static_cast<std::size_t>(step)] == '.')
                    continue;
                // Snares and hats are made afresh for every hit: no two sound quite alike.
                const Signal sound = line == 0 ? kicked : line == 1 ? snare(random) : hat(random);
                // A random 0.9..1.0 to humanise each hit, times the line's level and the mark's
                // accent.
                const auto gain = static_cast<float>(random.between(0.9, 1.0)) * lines[line].gain *
                                  stepGain(pattern[static_cast<std::size_t>(step)]);
                place(mix, sound, at, theme.drumGain * gain, lines[line].pan);
            }
        }
    }
}

void addDrips(const Theme& theme, Stereo& mix, Random& random)
{
    // A drop: a sine whose pitch leaps up as it dies, somewhere in the dark.
    for (int drip = 0; drip < theme.drips; ++drip)
    {
        // Drips fall anywhere in the loop; one near the end spills into the tail buffer and
        // foldLoop wraps it.
        const double at = random.between(0.0, theme.lengthSeconds());
        const double hertz = random.between(900.0, 1800.0);
        const auto pan = static_cast<float>(random.between(-0.8, 0.8));
        const auto gain = static_cast<float>(random.between(0.5, 1.0));
        Signal drop = voice(
            0.12, Wave::SINE, [hertz](double t) { return hertz * (1.0 + 1.5 * std::min(1.0, t / 0.05)); },
            [](double t) { return pluckEnvelope(t, 0.001, 0.02); });
        fadeEnds(drop, 0.0, 0.01);
        place(mix, drop, at, theme.dripGain * gain, pan);
    }
}

void addWind(const Theme& theme, Stereo& mix, Random& random)
{
    const double length = theme.lengthSeconds();
    const double centre = theme.windCentre;
    for (int side = 0; side < 2; ++side)
    {
        // A quarter-cycle offset puts the two sides' gusts and sweeps out of step.
        const double phase = side * PI / 2.0;
        const Curve turn = [centre, length, phase](double t)
        { return centre + 0.45 * centre * loopSine(t, length, 2, phase); };
        // The level moves between 0.1 and 1.0, four gusts per loop.
        const Curve gust = [length, phase](double t) { return 0.55 + 0.45 * loopSine(t, length, 4, phase); };
        const Signal noise = shaped(whiteNoise(length, random), gust);
        // Loop-length noise through steadyLoop, so the filter's state carries across the loop
        // point.
        const Signal wind = steadyLoop(noise, [&turn](const Signal& signal)
                                       { return filtered(signal, Type::BAND_PASS, turn, 0.8); });
        mixInto(side == 0 ? mix.left : mix.right, wind, 0.0, theme.windGain);
    }
}
} // namespace

Stereo Theme::compose() const
{
    Random random(seed);
    const std::size_t length = frames(lengthSeconds());
    // The extra eight seconds hold the ringing of late sounds until foldLoop wraps them onto the
    // start.
    const std::size_t withTail = frames(lengthSeconds() + TAIL_SECONDS);
    Stereo notes{Signal(withTail, 0.0F), Signal(withTail, 0.0F)};
    if (padGain > 0.0F)
        addPad(*this, notes);
    if (arpeggioGain > 0.0F && !arpeggio.empty())
        addArpeggio(*this, notes, random);
    if (melodyGain > 0.0F)
        addMelody(*this, notes);
    if (bassGain > 0.0F && !bass.empty())
        addBass(*this, notes);
    if (drumGain > 0.0F)
        addDrums(*this, notes, random);
    if (dripGain > 0.0F)
        addDrips(*this, notes, random);
    // The timed parts are folded before the drone and wind go in, since those two are already
    // exactly one loop long and periodic.
    foldLoop(notes.left, length);
    foldLoop(notes.right, length);

    if (droneGain > 0.0F)
        addDrone(*this, notes);
    if (windGain > 0.0F)
        addWind(*this, notes, random);
    // The hall comes last, over the finished loop, so its own tail wraps too.
    return inLoopedHall(notes, hallSize, hallWet);
}

Theme Theme::menu()
{
    // Calm and warm for choosing a level: F major at 75 beats a minute, no drums, a music-box
    // arpeggio in quarters and a soft flute tune in the middle.
    Theme theme;
    // Each preset has its own seed, so every theme gets a different but fixed random stream.
    theme.file = "menu.ogg";
    theme.seed = 3001;
    theme.beatsPerMinute = 75.0;
    theme.bars = 20;
    // F Dm Bb C, F Am Bb F, Gm C: the C leads back to the first bar at the loop.
    theme.chords = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {53, 57, 60},
                    {45, 48, 52}, {46, 50, 53}, {53, 57, 60}, {43, 46, 50}, {48, 52, 55}};
    // MIDI notes held under the whole loop.
    theme.drone = {41, 48};
    theme.droneGain = 0.05F;
    theme.droneCutoff = 260.0;
    theme.padGain = 0.06F;
    theme.padCutoff = 600.0;
    theme.padAttack = 2.5;
    // Indices into each chord's four tones, read in turn and repeating.
    theme.arpeggio = {0, 2, 1, 3, 2, 1, 3, 2};
    theme.arpeggioStep = 1.0;
    theme.arpeggioTranspose = 24;
    theme.arpeggioGain = 0.22F;
    theme.arpeggioBells = true;
    theme.arpeggioDecay = 0.6;
    theme.melody = {{32, 3, 72}, {35, 1, 69}, {36, 4, 65}, {40, 2, 64}, {42, 2, 69}, {44, 4, 72},
                    {48, 3, 74}, {51, 1, 72}, {52, 4, 70}, {56, 2, 69}, {58, 2, 67}, {60, 4, 65},
                    {64, 3, 67}, {67, 1, 70}, {68, 4, 74}, {72, 4, 72}, {76, 4, 67}};
    // +12 raises the written melody an octave.
    theme.melodyTranspose = 12;
    theme.melodyGain = 0.08F;
    theme.melodyCutoff = 1500.0;
    theme.windGain = 0.03F;
    theme.windCentre = 700.0;
    theme.hallSize = 0.9F;
    theme.hallWet = 0.5F;
    return theme;
}

Theme Theme::caves()
{
    // Darker and quicker underground: C minor at 90 beats a minute, a throbbing bass, glassy bell
    // arpeggio, low toms, water dripping, and a hollow ocarina tune through the middle.
    Theme theme;
    theme.file = "caves.ogg";
    theme.seed = 3002;
    theme.beatsPerMinute = 90.0;
    theme.bars = 24;
    // Cm Ab Fm G, Cm Db Ab G, Fm Cm Db G: the Neapolitan Db darkens, the major G leads home.
    theme.chords = {{48, 51, 55}, {44, 48, 51}, {41, 44, 48}, {43, 47, 50}, {48, 51, 55}, {49, 53, 56},
                    {44, 48, 51}, {43, 47, 50}, {41, 44, 48}, {48, 51, 55}, {49, 53, 56}, {43, 47, 50}};
    theme.drone = {36, 43};
    theme.droneGain = 0.07F;
    theme.droneCutoff = 220.0;
    theme.padGain = 0.05F;
    theme.padCutoff = 500.0;
    theme.padAttack = 1.5;
    theme.arpeggio = {0, 2, 3, 1, 2, 0, 3, 2};
    theme.arpeggioStep = 0.5;
    theme.arpeggioTranspose = 12;
    theme.arpeggioGain = 0.16F;
    theme.arpeggioBells = true;
    theme.arpeggioDecay = 0.4;
    // The arpeggio enters at bar 4; earlier steps are skipped.
    theme.arpeggioFromBar = 4;
    theme.melody = {{32, 2, 67}, {34, 2, 63}, {36, 4, 60}, {40, 2, 61}, {42, 2, 65}, {44, 4, 68},
                    {48, 3, 68}, {51, 1, 67}, {52, 4, 63}, {56, 2, 62}, {58, 2, 65}, {60, 4, 67},
                    {64, 2, 68}, {66, 2, 65}, {68, 4, 60}, {72, 2, 63}, {74, 2, 67}, {76, 4, 72},
                    {80, 2, 68}, {82, 2, 65}, {84, 4, 61}, {88, 4, 67}, {92, 4, 71}};
    theme.melodyTranspose = 12;
    theme.melodyGain = 0.09F;
    theme.melodyCutoff = 1200.0;
    // One mark per sixteenth: 'x' a full hit, 'o' a softer one, '.' a rest.
    theme.bass = "x..o..x...x..o..";
    theme.bassGain = 0.22F;
    theme.bassFromBar = 2;
    theme.kick = "x.........x.....";
    theme.snare = "........o.......";
    theme.hat = "..o...o...o...o.";
    theme.drumGain = 0.35F;
    theme.kickFromBar = 2;
    theme.snareFromBar = 8;
    theme.hatFromBar = 4;
    // Tom fills take the last beat of every fourth bar.
    theme.fills = true;
    // Forty drips placed at random times, pitches, pans and levels.
    theme.drips = 40;
    theme.dripGain = 0.05F;
    theme.windGain = 0.035F;
    theme.windCentre = 380.0;
    theme.hallSize = 0.92F;
    theme.hallWet = 0.55F;
    return theme;
}

Theme Theme::finale()
{
    // The castle: E minor at 120 beats a minute, driving and tense. A chugging bass and
    // sixteenth-note strings from the start, four on the floor, a snare backbeat, tom fills, and
    // a brassy call over the second half.
    Theme theme;
    theme.file = "finale.ogg";
    theme.seed = 3003;
    theme.beatsPerMinute = 120.0;
    theme.bars = 32;
    // Em Em C D, Em Em C B, Am C Em B, Am C B B.
    theme.chords = {{52, 55, 59}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57}, {52, 55, 59}, {52, 55, 59},
                    {48, 52, 55}, {47, 51, 54}, {45, 48, 52}, {48, 52, 55}, {52, 55, 59}, {47, 51, 54},
                    {45, 48, 52}, {48, 52, 55}, {47, 51, 54}, {47, 51, 54}};
    theme.drone = {40, 47};
    theme.droneGain = 0.05F;
    theme.droneCutoff = 280.0;
    theme.padGain = 0.055F;
    theme.padCutoff = 1200.0;
    theme.padAttack = 0.3;
    theme.arpeggio = {0, 1, 2, 1, 0, 1, 2, 3};
    theme.arpeggioStep = 0.25;
    theme.arpeggioTranspose = 12;
    theme.arpeggioGain = 0.14F;
    // false makes the arpeggio the harmonic pluck rather than bells.
    theme.arpeggioBells = false;
    theme.arpeggioDecay = 0.18;
    theme.melody = {{64, 3, 72},  {67, 1, 71},  {68, 4, 69},  {72, 3, 67},  {75, 1, 69},  {76, 4, 72},
                    {80, 2, 71},  {82, 2, 67},  {84, 4, 64},  {88, 3, 66},  {91, 1, 63},  {92, 4, 71},
                    {96, 2, 72},  {98, 2, 76},  {100, 4, 72}, {104, 2, 67}, {106, 2, 72}, {108, 4, 76},
                    {112, 4, 75}, {116, 4, 71}, {120, 2, 66}, {122, 2, 69}, {124, 4, 71}};
    theme.melodyTranspose = 0;
    // A saw gives the melody its brassy edge.
    theme.melodyWave = Wave::SAW;
    theme.melodyCutoff = 1800.0;
    theme.melodyGain = 0.09F;
    // '8' plays the root an octave up and '5' a fifth above it.
    theme.bass = "x.x.x.8.x.x.x.5.";
    theme.bassGain = 0.2F;
    theme.kick = "x...x...x...x...";
    theme.snare = "....x.......x..o";
    theme.hat = "x.o.x.o.x.o.x.o.";
    theme.drumGain = 0.4F;
    // The snare enters at bar 4 and hats at bar 8; bass and kick keep the Theme's own start bars.
    theme.snareFromBar = 4;
    theme.hatFromBar = 8;
    theme.fills = true;
    theme.windGain = 0.02F;
    theme.windCentre = 500.0;
    theme.hallSize = 0.75F;
    theme.hallWet = 0.35F;
    return theme;
}

Theme Theme::peaks()
{
    // The windswept peaks at dawn: A minor at 105 beats a minute, open and airy. Plucked strings in
    // eighths, a whistled tune over the middle, light drums, and a strong high wind through it all.
    Theme theme;
    theme.file = "peaks.ogg";
    theme.seed = 3004;
    theme.beatsPerMinute = 105.0;
    theme.bars = 28;
    // Am G D Am, F C G E, Am D F C, G E: the major D brightens, the major E leads home.
    theme.chords = {{45, 48, 52}, {43, 47, 50}, {50, 54, 57}, {45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50},
                    {40, 44, 47}, {45, 48, 52}, {50, 54, 57}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50}, {40, 44, 47}};
    theme.drone = {33, 40};
    theme.droneGain = 0.05F;
    theme.droneCutoff = 280.0;
    theme.padGain = 0.05F;
    theme.padCutoff = 800.0;
    theme.padAttack = 1.5;
    theme.arpeggio = {0, 1, 2, 3, 2, 1, 3, 1};
    theme.arpeggioStep = 0.5;
    theme.arpeggioTranspose = 12;
    theme.arpeggioGain = 0.15F;
    theme.arpeggioDecay = 0.5;
    // The arpeggio enters at bar 2.
    theme.arpeggioFromBar = 2;
    theme.melody = {{32, 2, 69},  {34, 2, 72}, {36, 4, 76}, {40, 2, 74},  {42, 2, 72}, {44, 4, 69},
                    {48, 3, 72},  {51, 1, 71}, {52, 4, 67}, {56, 2, 69},  {58, 2, 71}, {60, 4, 68},
                    {64, 2, 69},  {66, 2, 72}, {68, 4, 74}, {72, 2, 76},  {74, 2, 74}, {76, 4, 72},
                    {80, 3, 74},  {83, 1, 72}, {84, 4, 71}, {88, 2, 72},  {90, 2, 71}, {92, 4, 69},
                    {96, 2, 67},  {98, 2, 71}, {100, 4, 74}, {104, 4, 68}};
    theme.melodyTranspose = 0;
    theme.melodyGain = 0.08F;
    theme.melodyCutoff = 2200.0;
    theme.bass = "x.......x...o...";
    theme.bassGain = 0.16F;
    theme.bassFromBar = 4;
    theme.kick = "x.......x.......";
    theme.snare = "....o.......o...";
    theme.hat = "..o...o...o...o.";
    theme.drumGain = 0.25F;
    theme.kickFromBar = 4;
    // The snare waits until bar 12, after the kick at 4 and the hats at 8.
    theme.snareFromBar = 12;
    theme.hatFromBar = 8;
    theme.windGain = 0.07F;
    theme.windCentre = 950.0;
    theme.hallSize = 0.88F;
    theme.hallWet = 0.45F;
    return theme;
}
} // namespace soundgen
