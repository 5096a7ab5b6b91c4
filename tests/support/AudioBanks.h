#pragma once

#include "tessel/audio/BankWriter.h"
#include "tessel/audio/Guid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support
{
constexpr int32_t TEST_SAMPLE_RATE = 48000;

// A mono 48 kHz 16-bit event; `samples` are in [-1, 1].
tessel::audio::BankEntry pcmEvent(const std::string& guidText, const std::vector<float>& samples,
                                  bool loop = false, float volume = 1.0F, float fadeOutSeconds = 0.0F);
// `frames` frames of one constant level: what goes in comes out exactly, so levels are easy to check.
std::vector<float> constantSamples(int32_t frames, float level);
// A sine of whole periods, so that it loops without a seam.
std::vector<float> sineSamples(int32_t frames, float frequency, float amplitude);
// Rises linearly from 0 to `top`: the output tells where in the event playback is.
std::vector<float> rampSamples(int32_t frames, float top);

// Frames the mixer's limiter holds every sound back by at TEST_SAMPLE_RATE: a block rendered right
// after a command still starts with this much of what was mixed before it.
int32_t mixerLatencyFrames();

// Writes bytes to a file in this process's scratch folder and returns its path.
std::string writeScratchFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::string scratchFolder();
} // namespace testing_support
