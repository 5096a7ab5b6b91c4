#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessel::audio
{
// Sound files in RIFF WAVE form: written as 32-bit float (every mixed sample kept exactly, so
// what was played can be checked to the bit), read as 16-bit PCM or 32-bit float.
class WavFile
{
public:
    int32_t sampleRate = 0;
    int32_t channels = 0;
    std::vector<float> samples; // interleaved, full scale at +-1

    int64_t getFrameCount() const
    {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }

    // The file's bytes: a 32-bit float WAVE of the samples.
    std::vector<uint8_t> encode() const;
    // False, with `error` saying why, on anything but a well-formed 16-bit PCM or 32-bit float
    // WAVE of one or two channels.
    bool decode(const std::vector<uint8_t>& bytes, std::string& error);
    // Crash-safe: a temporary file moved over `path`; a device or pipe there is written into
    // (native::writeOutput).
    bool write(const std::string& path) const;
    bool read(const std::string& path, std::string& error);
};
} // namespace tessel::audio
