// One Ogg Vorbis stream through the bank reader's decoder, its page CRCs made right first. The
// record's fields are taken from the stream itself (channels and rate from the identification
// header, length from the last page), so that mutated streams are decoded to the end.
#include "FuzzSupport.h"
#include "OggPages.h"

#include "tessel/audio/VorbisDecoder.h"

namespace
{
uint32_t readU32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The granule position of the last "OggS" in the bytes: the stream's length in frames.
uint32_t lastGranule(const std::vector<uint8_t>& bytes)
{
    for (std::size_t at = bytes.size() >= 27 ? bytes.size() - 27 + 1 : 0; at-- > 0;)
    {
        if (bytes[at] == 'O' && bytes[at + 1] == 'g' && bytes[at + 2] == 'g' && bytes[at + 3] == 'S')
            return readU32(bytes, at + 6);
    }
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace tessel::audio;
    auto bytes = fuzz_support::asBytes(data, size);
    fuzz_support::resealOggPages(bytes);
    // The identification header starts the body of the first page, which holds one segment.
    constexpr std::size_t IDENTIFICATION_AT = 28;
    if (bytes.size() < IDENTIFICATION_AT + 30)
        return 0;
    VorbisLayout layout;
    layout.channels = bytes[IDENTIFICATION_AT + 11];
    layout.sampleRate = readU32(bytes, IDENTIFICATION_AT + 12);
    // Bounded as the bank reader bounds the record's, before any decoding.
    layout.frameCount = lastGranule(bytes);
    if (layout.channels < 1 || layout.channels > 2 || layout.frameCount < 1 ||
        layout.frameCount > 48000U * 60U)
        return 0;
    std::vector<float> samples;
    VorbisDecoder::decode(bytes.data(), bytes.size(), layout, samples);
    return 0;
}
