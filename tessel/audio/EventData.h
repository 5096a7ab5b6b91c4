#pragma once

#include "tessel/audio/Guid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel::audio
{
// A parameter an event is steered by: its range and how it bends the event's volume and pitch
// (linear from the value at the minimum to the value at the maximum).
struct ParameterDefinition
{
    std::string name;
    float minimum = 0.0F;
    float maximum = 1.0F;
    float defaultValue = 0.0F;
    float volumeAtMinimum = 1.0F;
    float volumeAtMaximum = 1.0F;
    float pitchAtMinimum = 1.0F;
    float pitchAtMaximum = 1.0F;
};

// One event as loaded from a bank: how it plays and its decoded samples.
struct EventData
{
    Guid guid;
    std::string name;
    bool loop = false;
    float volume = 1.0F;
    float fadeOutSeconds = 0.0F;
    std::vector<ParameterDefinition> parameters;
    int32_t channels = 1;
    int32_t sampleRate = 48000;
    int64_t frameCount = 0;
    std::vector<float> samples; // interleaved, frameCount × channels
};
} // namespace tessel::audio
