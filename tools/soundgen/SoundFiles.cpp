/*
 * Writes signals to disk, either as 16-bit little-endian mono WAV with a hand-built RIFF header or
 * as Ogg Vorbis through libvorbis and libogg. The Ogg path opens the file, runs encode and then
 * closes it, so a failed encoder setup still closes the file and reports false. encode sends the
 * three Vorbis header packets and flushes them to their own pages. It then feeds clamped samples
 * in chunks, drains finished blocks and packets into pages as they fill, and flushes the last
 * partial page.
 */
#include "SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace soundgen
{
namespace
{
constexpr long OGG_SERIAL = 0x6b0a;
constexpr std::size_t ENCODE_CHUNK = 4096;

void writeU32(std::FILE* file, uint32_t value)
{
    // Least significant byte first, as RIFF headers require.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

void writeU16(std::FILE* file, uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}

void writePages(std::FILE* file, ogg_stream_state& stream, bool flush)
{
    ogg_page page;
    // pageout only yields a page once enough data has built up, while flush forces out whatever is
    // pending; both are needed, after the headers and at the end of the stream.
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
    {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
    }
}

// Feeds `channels` (one signal each, equally long) through the encoder into `file`.
bool encode(std::FILE* file, const std::vector<const Signal*>& channels, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // The quality value goes straight to the VBR setup; a nonzero result means no encoder, and
    // nothing is written to the file.
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels.size()), SAMPLE_RATE, quality) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, OGG_SERIAL);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing here puts the headers on pages of their own, so the audio starts on a fresh page,
    // as Ogg Vorbis streams expect.
    writePages(file, stream, true);

    const std::size_t length = channels.front()->size();
    for (std::size_t offset = 0;; offset += ENCODE_CHUNK)
    {
        // Once offset passes the end, count becomes 0, and the loop still runs that once so the
        // end-of-stream call and the final drain happen. For example, 10000 samples go in as 4096,
        // 4096, 1808, then 0.
        const std::size_t count = offset < length ? std::min(ENCODE_CHUNK, length - offset) : 0;
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t channel = 0; channel < channels.size(); ++channel)
            {
                const Signal& source = *channels[channel];
                for (std::size_t i = 0; i < count; ++i)
                    buffer[channel][i] = std::clamp(source[offset + i], -1.0F, 1.0F);
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count)); // 0 marks the end of the stream
        // Each finished block is analysed and handed to the bitrate manager, which may release
        // zero or more packets; pages are written as soon as they fill.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                writePages(file, stream, false);
            }
        }
        if (count == 0)
            break;
    }
    writePages(file, stream, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool writeOggChannels(const std::string& path, const std::vector<const Signal*>& channels, float quality)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool encoded = encode(file, channels, quality);
    // The file is closed even when encoding failed; true needs both the encode and the close to
    // succeed.
    return std::fclose(file) == 0 && encoded;
}
} // namespace

bool writeWav(const std::string& path, const Signal& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Two bytes per sample. 36 counts the bytes after the RIFF size field up to the sample data:
    // "WAVE", the 8-byte fmt header with its 16-byte body, and the 8-byte data header.
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    writeU32(file, 36 + dataSize);
    std::fwrite("WAVEfmt ", 1, 8, file);
    writeU32(file, 16);
    writeU16(file, 1); // PCM
    writeU16(file, 1); // mono
    writeU32(file, SAMPLE_RATE);
    // Byte rate is the sample rate × 2 bytes for one 16-bit channel; the next field is the 2-byte
    // frame size.
    writeU32(file, SAMPLE_RATE * 2);
    writeU16(file, 2);
    writeU16(file, 16);
    std::fwrite("data", 1, 4, file);
    writeU32(file, dataSize);
    for (const float sample : samples)
    {
        const float clamped = std::clamp(sample, -1.0F, 1.0F);
        // Scales to the 16-bit range (0.5 × 32767 = 16383.5 rounds to 16384), then reinterprets
        // the signed value as unsigned so writeU16 emits its two's-complement bytes.
        writeU16(file, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0F))));
    }
    return std::fclose(file) == 0;
}

bool writeOgg(const std::string& path, const Stereo& samples, float quality)
{
    return writeOggChannels(path, {&samples.left, &samples.right}, quality);
}

bool writeOgg(const std::string& path, const Signal& mono, float quality)
{
    return writeOggChannels(path, {&mono}, quality);
}
} // namespace soundgen
