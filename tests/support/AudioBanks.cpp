/*
 * Builds test audio from generated float samples. pcmEvent quantises the samples to 16-bit PCM and
 * wraps them with the event's settings into a bank entry. scratchFolder gives each process its own
 * folder, and writeScratchFile writes into it. mixerLatencyFrames asks a fresh mono mixer at the
 * test rate.
 */
#include "support/AudioBanks.h"

#include "tessel/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

namespace testing_support
{
namespace
{
constexpr double PI = 3.14159265358979323846;
} // namespace

tessel::audio::BankEntry pcmEvent(const std::string& guidText, const std::vector<float>& samples, bool loop,
                                  float volume, float fadeOutSeconds)
{
    tessel::audio::EventData event;
    // guidText must parse as a GUID, because the result is dereferenced directly.
    event.guid = *tessel::audio::Guid::parse(guidText);
    event.name = "test " + guidText;
    event.loop = loop;
    event.volume = volume;
    event.fadeOutSeconds = fadeOutSeconds;
    event.channels = 1;
    event.sampleRate = TEST_SAMPLE_RATE;
    std::vector<int16_t> pcm;
    for (const float sample : samples)
        pcm.push_back(static_cast<int16_t>(
            std::lround(std::fmax(-1.0F, std::fmin(sample, 32767.0F / 32768.0F)) * 32768.0F)));
    return tessel::audio::BankWriter::pcm16Entry(event, pcm);
}

int32_t mixerLatencyFrames()
{
    return tessel::audio::Mixer(TEST_SAMPLE_RATE, 1).getLatencyFrames();
}

std::vector<float> constantSamples(int32_t frames, float level)
{
    return std::vector<float>(static_cast<std::size_t>(frames), level);
}

std::vector<float> sineSamples(int32_t frames, float frequency, float amplitude)
{
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int32_t i = 0; i < frames; ++i)
        samples[static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * PI * frequency * i / TEST_SAMPLE_RATE));
    return samples;
}

std::vector<float> rampSamples(int32_t frames, float top)
{
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int32_t i = 0; i < frames; ++i)
        samples[static_cast<std::size_t>(i)] = top * static_cast<float>(i) / static_cast<float>(frames);
    return samples;
}

std::string scratchFolder()
{
    // One folder per test process, so parallel runs never share files.
    static const std::string folder =
        ::testing::TempDir() + "grimvale-tests-" + std::to_string(std::random_device{}());
    // Runs on every call; an existing folder is left as it is.
    std::filesystem::create_directories(folder);
    return folder;
}

std::string writeScratchFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = scratchFolder() + "/" + name;
    // trunc replaces any earlier file of the same name in the folder.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}
} // namespace testing_support
