/*
 * Parses a RIFF WAVE byte buffer into a channel count, a sample rate and 16-bit samples. After the
 * RIFF/WAVE header it walks the chunks, takes the format from "fmt ", returns at the first "data"
 * chunk and skips all others.
 */
#include "WavFile.h"

#include <cstring>

namespace
{
uint32_t readU32(const uint8_t* p)
{
    // Little-endian; the top byte is widened to uint32_t before the shift so it cannot land in an
    // int's sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t readU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

bool WavFile::read(const std::vector<uint8_t>& bytes, WavFile& wav, std::string& error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t position = 12;
    while (bytes.size() - position >= 8)
    {
        const uint8_t* chunk = bytes.data() + position;
        const uint32_t size = readU32(chunk + 4);
        // Written as a subtraction from the remaining length, so a huge size cannot overflow a
        // sum.
        if (size > bytes.size() - position - 8)
        {
            error = "chunk runs past the end of the file";
            return false;
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // Format tag 1 is integer PCM, and offset 14 holds the bits per sample.
            if (size < 16 || readU16(body) != 1 || readU16(body + 14) != 16)
            {
                error = "only 16-bit PCM is supported";
                return false;
            }
            wav.channels = readU16(body + 2);
            wav.sampleRate = static_cast<int32_t>(readU32(body + 4));
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The format chunk must come before the data.
            if (!haveFormat)
            {
                error = "data chunk before the format chunk";
                return false;
            }
            // An odd trailing byte is dropped; samples stay interleaved as stored.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(readU16(body + 2 * i));
            return true;
        }
        // Chunks are padded to an even size.
        position += 8 + size + (size & 1U);
    }
    error = "no data chunk";
    return false;
}
