/*
 * For each "OggS" pattern, adds the 27-byte header, the segment table and its lacing values to get
 * the page length. Pages that run past the end are skipped. For each whole page, a recomputed
 * checksum is written little-endian into bytes 22 to 25.
 */
#include "OggPages.h"

#include "tessel/audio/VorbisDecoder.h"

#include <cstring>

namespace fuzz_support
{
void resealOggPages(std::vector<uint8_t>& bytes)
{
    constexpr std::size_t HEADER = 27;
    for (std::size_t at = 0; at + HEADER <= bytes.size(); ++at)
    {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0)
            continue;
        const std::size_t segments = bytes[at + 26];
        if (at + HEADER + segments > bytes.size())
            continue;
        std::size_t size = HEADER + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += bytes[at + HEADER + i];
        if (at + size > bytes.size())
            continue;
        const uint32_t crc = tessel::audio::VorbisDecoder::pageChecksum(bytes.data() + at, size);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[at + 22 + b] = static_cast<uint8_t>(crc >> (8 * b));
        // Jumps to the page's last byte so the loop's increment resumes right after the page, and
        // a page body is never searched for another pattern.
        at += size - 1;
    }
}
} // namespace fuzz_support
