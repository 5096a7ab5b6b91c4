/*
 * Checks the WAV reader and writer. A 32-bit float stereo sound written to disk must read back bit
 * for bit. A 16-bit mono file built byte by byte is decoded into floats while an extra chunk is
 * skipped. Broken or unsupported input is refused with an exact reason and leaves no samples. The
 * byte helpers build little-endian fields one at a time, so each test spells out its file layout.
 */
#include "support/TempDirectory.h"

#include "tessel/audio/WavFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tessel::audio::WavFile;

namespace
{
// Writes each value as its low `size` bytes, least significant first. For example, {0x1234, 2}
// gives 0x34 then 0x12, and a size of 2 drops the upper half of a 32-bit value.
std::vector<uint8_t> littleEndian(std::initializer_list<std::pair<uint32_t, int>> fields)
{
    std::vector<uint8_t> bytes;
    for (const auto& [value, size] : fields)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

// Packs four characters so that littleEndian writes them back in their own order: "RIFF" as a
// 4-byte field yields the bytes R, I, F, F. It reads exactly four characters of text.
uint32_t tag(const char* text)
{
    return static_cast<uint32_t>(text[0]) | static_cast<uint32_t>(text[1]) << 8 |
           static_cast<uint32_t>(text[2]) << 16 | static_cast<uint32_t>(text[3]) << 24;
}

// A 16-bit mono file as other programs write it, with a chunk before the data to be skipped.
std::vector<uint8_t> pcm16Mono(std::initializer_list<int16_t> samples)
{
    // Each 16-bit sample takes two bytes, so four samples give an 8-byte data chunk.
    const auto data = static_cast<uint32_t>(2 * samples.size());
    // The RIFF size counts everything after its own 8-byte header: 4 for the form type, 24 for the
    // format chunk, 12 for the list chunk, 8 for the data header, then the samples. The format is
    // PCM code 1, one channel, 22050 Hz, 44100 bytes per second (22050 × 2), block align 2 and 16
    // bits.
    auto bytes = littleEndian({{tag("RIFF"), 4},
                               {4 + 24 + 12 + 8 + data, 4},
                               {tag("WAVE"), 4},
                               {tag("fmt "), 4},
                               {16, 4},
                               {1, 2},
                               {1, 2},
                               {22050, 4},
                               {44100, 4},
                               {2, 2},
                               {16, 2},
                               {tag("LIST"), 4},
                               {4, 4},
                               {tag("INFO"), 4},
                               {tag("data"), 4},
                               {data, 4}});
    // Casting to uint16_t keeps the two's-complement bit pattern, so -32768 is written as 0x8000.
    for (const int16_t sample : samples)
    {
        const auto more = littleEndian({{static_cast<uint16_t>(sample), 2}});
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

TEST(WavFile, FloatStereoComesBackBitForBitFromDisk)
{
    WavFile written;
    written.sampleRate = 48000;
    written.channels = 2;
    // The values include 1e-30 and a number with no short decimal form, so any rounding or
    // conversion on the way to disk would change one of them.
    written.samples = {0.0F, -1.0F, 0.98F, -0.123456789F, 1e-30F, 0.5F};
    testing_support::TempDirectory folder;
    const std::string path = folder.path() + "/sound.wav";
    ASSERT_TRUE(written.write(path));

    WavFile read;
    std::string error;
    ASSERT_TRUE(read.read(path, error)) << error;
    EXPECT_EQ(48000, read.sampleRate);
    EXPECT_EQ(2, read.channels);
    // Six interleaved samples over two channels make three frames.
    EXPECT_EQ(3, read.getFrameCount());
    EXPECT_EQ(written.samples, read.samples);
    // A 44-byte header plus four bytes per float sample, so the written file carries no extra
    // chunks.
    EXPECT_EQ(44U + 6 * 4, written.encode().size());
}

TEST(WavFile, ReadsSixteenBitMonoSkippingOtherChunks)
{
    WavFile sound;
    std::string error;
    // 16384 becomes 0.5 and -32768 becomes exactly -1, so samples are divided by 32768, which
    // leaves 32767 just below 1.
    ASSERT_TRUE(sound.decode(pcm16Mono({0, 16384, -32768, 32767}), error)) << error;
    EXPECT_EQ(22050, sound.sampleRate);
    EXPECT_EQ(1, sound.channels);
    EXPECT_EQ((std::vector<float>{0.0F, 0.5F, -1.0F, 32767.0F / 32768.0F}), sound.samples);
}

TEST(WavFile, RefusesWhatItCannotReadAndSaysWhy)
{
    // An empty buffer fails the first check, and a RIFF WAVE header with no chunks has no format.
    // The 24-bit PCM file is neither accepted kind, and its message names the format code and bit
    // depth it found.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> bad = {
        {{}, "not a RIFF WAVE file"},
        {littleEndian({{tag("RIFF"), 4}, {4, 4}, {tag("WAVE"), 4}}), "no format chunk"},
        {littleEndian({{tag("RIFF"), 4},
                       {28, 4},
                       {tag("WAVE"), 4},
                       {tag("fmt "), 4},
                       {16, 4},
                       {1, 2},
                       {2, 2},
                       {48000, 4},
                       {288000, 4},
                       {6, 2},
                       {24, 2},
                       {tag("data"), 4},
                       {0, 4}}),
         "only 16-bit PCM and 32-bit float are read (format 1, 24 bits)"},
    };
    for (const auto& [bytes, reason] : bad)
    {
        // A fresh object per case, so the empty samples show that a failed decode keeps nothing.
        WavFile sound;
        std::string error;
        EXPECT_FALSE(sound.decode(bytes, error));
        EXPECT_EQ(reason, error);
        EXPECT_TRUE(sound.samples.empty());
    }
    WavFile missing;
    std::string error;
    // A missing file fails at read time with its path in the message, before any decoding.
    EXPECT_FALSE(missing.read("/nonexistent/sound.wav", error));
    EXPECT_EQ("cannot read /nonexistent/sound.wav", error);
}
} // namespace
