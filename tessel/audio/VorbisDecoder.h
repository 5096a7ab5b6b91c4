#pragma once

#include "tessel/audio/Result.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessel::audio
{
// What a bank record says about its Ogg Vorbis stream; the stream must agree on every field.
struct VorbisLayout
{
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t frameCount = 0;
};

// Decodes one Ogg Vorbis stream held in memory to interleaved float samples. The decoder is not
// hardened against crafted streams, so the Ogg pages (structure, CRC, one logical stream) and the
// identification, comment and setup headers (every length inside its packet, the codebooks'
// sizes within bounds) are checked here first, and the decoder takes all its
// memory from one buffer we own and cap: it never allocates, so an error inside it cannot leak.
class VorbisDecoder
{
public:
    // The largest buffer the decoder may work in; our streams need well under a megabyte.
    static constexpr std::size_t MAX_DECODER_MEMORY = 16U * 1024U * 1024U;

    static Result decode(const uint8_t* data, std::size_t size, const VorbisLayout& layout,
                         std::vector<float>& samples);

    // Whether the bytes form whole Ogg pages of one logical stream with right CRCs, opening with
    // Vorbis identification, comment and setup headers, well formed as far as checked.
    static bool checkStream(const uint8_t* data, std::size_t size);

    // The Ogg CRC of a page whose checksum field reads zero.
    static uint32_t pageChecksum(const uint8_t* page, std::size_t size);
};
} // namespace tessel::audio
