/*
 * Converts between a WavFile's interleaved float samples and RIFF WAVE bytes, and moves those
 * bytes to and from disk. encode writes a 44-byte header (RIFF, fmt and data chunks) followed by
 * each float's bit pattern in little-endian order, and write hands the result to
 * native::writeOutput. decode walks the chunk list, takes the format from the last fmt chunk seen
 * before the data chunk, validates it, and then converts 16-bit PCM or copies 32-bit float into
 * samples. read loads the file with readWholeFile and passes its bytes to decode, and every
 * failing decode or read leaves the object reset to its defaults.
 */
#include "tessel/audio/WavFile.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/NativeFiles.h"

#include <algorithm>
#include <cstring>

namespace tessel::audio
{
namespace
{
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Little-endian, low byte first, as RIFF stores it; only the low 16 bits of value are written.
void put16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

void putTag(std::vector<uint8_t>& bytes, const char* tag)
{
    // Byte by byte: a range insert here trips a false overflow warning in GCC 12.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}

uint32_t get16(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

uint32_t get32(const uint8_t* at)
{
    return get16(at) | get16(at + 2) << 16;
}
} // namespace

std::vector<uint8_t> WavFile::encode() const
{
    // Four bytes per sample, and blockAlign is one frame of them, e.g. 8 bytes for stereo.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(float));
    const auto blockAlign = static_cast<uint32_t>(channels * 4);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    // 36 counts everything after this field except the samples: 4 for WAVE, 24 for the fmt chunk
    // with its header and 8 for the data chunk header.
    put32(bytes, 36 + dataBytes);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, FORMAT_FLOAT);
    put16(bytes, static_cast<uint32_t>(channels));
    put32(bytes, static_cast<uint32_t>(sampleRate));
    // Byte rate, e.g. 48000 Hz stereo gives 48000 * 8 = 384000.
    put32(bytes, static_cast<uint32_t>(sampleRate) * blockAlign);
    put16(bytes, blockAlign);
    put16(bytes, 32);
    putTag(bytes, "data");
    put32(bytes, dataBytes);
    for (const float sample : samples)
    {
        uint32_t bits = 0;
        // memcpy takes the float's bits unchanged, so the stored value reads back exactly.
        std::memcpy(&bits, &sample, sizeof bits);
        put32(bytes, bits);
    }
    return bytes;
}

bool WavFile::decode(const std::vector<uint8_t>& bytes, std::string& error)
{
    *this = WavFile();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF WAVE file";
        return false;
    }
    uint32_t format = 0;
    uint32_t bits = 0;
    const uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks follow one another, each padded to an even length; unknown ones are skipped.
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const uint8_t* chunk = bytes.data() + at;
        const std::size_t size = get32(chunk + 4);
        // What follows this chunk's 8-byte header; the loop condition at + 8 <= size keeps the
        // subtraction from wrapping.
        const std::size_t available = bytes.size() - at - 8;
        // A fmt chunk is used only when its 16 base bytes fit in the file; a later fmt chunk
        // before the data overrides an earlier one.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= available)
        {
            format = get16(chunk + 8);
            channels = static_cast<int32_t>(get16(chunk + 10));
            sampleRate = static_cast<int32_t>(get32(chunk + 12));
            bits = get16(chunk + 22);
            // For the extensible tag the real format sits at offset 24 of the chunk body (32 from
            // the chunk start), read only when the 40-byte extended layout is present.
            if (format == FORMAT_EXTENSIBLE && size >= 40)
                format = get16(chunk + 32); // the sub-format's first two bytes name PCM or float
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            dataSize = std::min(size, available); // a recorder cut short leaves the size too large
            // The first data chunk ends the walk, so a fmt chunk placed after it is never seen and
            // decode reports no format chunk.
            break;
        }
        // Odd sizes carry a pad byte: a 17-byte chunk advances at by 8 + 17 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    // A format tag of 0 also reads as a missing fmt chunk.
    if (format == 0 || !data)
        error = format == 0 ? "no format chunk" : "no data chunk";
    else if (channels < 1 || channels > 2)
        error = "only mono and stereo are read, not " + std::to_string(channels) + " channels";
    else if (sampleRate <= 0)
        error = "a sample rate of 0";
    else if (!(format == FORMAT_PCM && bits == 16) && !(format == FORMAT_FLOAT && bits == 32))
        error = "only 16-bit PCM and 32-bit float are read (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits)";
    if (!error.empty())
    {
        // The reset clears channels and sampleRate taken from the fmt chunk, while the message is
        // kept across it.
        const std::string reason = error;
        *this = WavFile();
        error = reason;
        return false;
    }
    const std::size_t sampleBytes = bits / 8;
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(channels);
    // Whole frames only: 10 bytes of 16-bit stereo make 10 / 4 = 2 frames, 4 samples, and the
    // trailing 2 bytes are dropped.
    const std::size_t count = dataSize / frameBytes * static_cast<std::size_t>(channels);
    samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const uint8_t* at = data + i * sampleBytes;
        if (bits == 16)
        {
            // Signed 16-bit over 32768: -32768 maps to -1.0 and 32767 to just under 1.0.
            samples[i] = static_cast<float>(static_cast<int16_t>(get16(at))) / 32768.0F;
            continue;
        }
        // The word is assembled from little-endian bytes and its bits are copied into the float
        // unchanged.
        const uint32_t word = get32(at);
        std::memcpy(&samples[i], &word, sizeof word);
    }
    return true;
}

bool WavFile::write(const std::string& path) const
{
    const auto bytes = encode();
    // An empty path fails without writing, though the bytes are still encoded first.
    return !path.empty() && native::writeOutput(path, bytes.data(), bytes.size());
}

bool WavFile::read(const std::string& path, std::string& error)
{
    std::string contents;
    if (!readWholeFile(path, contents))
    {
        *this = WavFile();
        error = "cannot read " + path;
        return false;
    }
    // The contents are copied into a byte vector for decode, which sets error on any format
    // problem.
    return decode(std::vector<uint8_t>(contents.begin(), contents.end()), error);
}
} // namespace tessel::audio
