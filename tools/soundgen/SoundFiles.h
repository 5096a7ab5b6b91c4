#pragma once

#include "Synth.h"

#include <string>

namespace soundgen
{
// 16-bit PCM mono WAV at SAMPLE_RATE; samples are clamped to [-1, 1].
bool writeWav(const std::string& path, const Signal& samples);
// Ogg Vorbis at SAMPLE_RATE, mono or stereo. A fixed stream serial keeps the bytes the same
// between runs.
bool writeOgg(const std::string& path, const Stereo& samples, float quality);
bool writeOgg(const std::string& path, const Signal& mono, float quality);
} // namespace soundgen
