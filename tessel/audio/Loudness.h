#pragma once

#include <cstdint>

namespace tessel::audio
{
class WavFile;

// How loud a sound is, by the figures a mix is judged by. Levels are in dB against full scale
// (a full-scale sine reads 0 dBFS peak, -3.01 dBFS RMS); the integrated loudness follows
// ITU-R BS.1770: K-weighted, in 400 ms blocks overlapping by 75 %, gated at -70 LUFS and 10 LU
// under the mean. A silent sound reads minus infinity throughout.
class Loudness
{
public:
    static Loudness measure(const WavFile& sound);

    double seconds = 0.0;
    double peakDb = 0.0;
    double rmsDb = 0.0;           // over the whole sound, every channel
    double loudestWindowDb = 0.0; // RMS of the loudest 400 ms
    double integratedLufs = 0.0;
};
} // namespace tessel::audio
