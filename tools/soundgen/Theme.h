#pragma once

#include "Synth.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen
{
// A looping piece of music written down as data: its key and tempo, its chords, and the parts
// that play over them. `compose` makes any of them loop without a seam the same way the level
// music does (tails folded onto the start, whole cycles for what never stops, filters and the
// hall over two passes).
class Theme
{
public:
    static constexpr int BEATS_PER_BAR = 4;

    struct Note
    {
        double beat;
        double beats;
        int pitch; // MIDI
    };

    // A drum or bass line as one bar of sixteenths: 'x' loud, 'o' soft, '.' rest (the bass also
    // takes '8' for the octave above and '5' for the fifth).
    using Pattern = std::string;

    std::string file;
    uint32_t seed = 1;
    double beatsPerMinute = 60.0;
    int bars = 16;
    int barsPerChord = 2;
    std::vector<std::array<int, 3>> chords; // MIDI triads around the third octave

    std::vector<int> drone; // low notes held through the whole loop
    float droneGain = 0.0F;
    double droneCutoff = 300.0;

    float padGain = 0.0F;
    double padCutoff = 700.0;
    double padAttack = 2.0;

    std::vector<int> arpeggio; // chord tones (0-2, 3 the root an octave up), one per step
    double arpeggioStep = 0.5; // beats
    int arpeggioTranspose = 12;
    float arpeggioGain = 0.0F;
    bool arpeggioBells = false; // small bells rather than plucked strings
    double arpeggioDecay = 0.7;
    int arpeggioFromBar = 0;

    std::vector<Note> melody;
    int melodyTranspose = 12;
    Wave melodyWave = Wave::TRIANGLE;
    double melodyCutoff = 1800.0;
    float melodyGain = 0.0F;

    Pattern bass;
    float bassGain = 0.0F;
    int bassFromBar = 0;

    Pattern kick, snare, hat;
    float drumGain = 0.0F;
    int kickFromBar = 0;
    int snareFromBar = 0;
    int hatFromBar = 0;
    // A roll of toms into every fourth bar.
    bool fills = false;

    float windGain = 0.0F;
    double windCentre = 550.0;
    // Water falling in the dark: single high drops at random places.
    int drips = 0;
    float dripGain = 0.0F;

    float hallSize = 0.85F;
    float hallWet = 0.45F;

    double beatSeconds() const { return 60.0 / beatsPerMinute; }
    double lengthSeconds() const { return beatSeconds() * BEATS_PER_BAR * bars; }

    Stereo compose() const;

    // The game's themes besides the first level music (Music).
    static Theme menu();
    static Theme caves();
    static Theme finale();
    static Theme peaks();
};
} // namespace soundgen
