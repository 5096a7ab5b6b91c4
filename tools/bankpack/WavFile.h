#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 16-bit PCM from a RIFF WAVE file, interleaved.
struct WavFile
{
    int32_t channels = 0;
    int32_t sampleRate = 0;
    std::vector<int16_t> samples;

    // Walks the chunks with every size checked against the file; false with `error` set otherwise.
    static bool read(const std::vector<uint8_t>& bytes, WavFile& wav, std::string& error);
};
