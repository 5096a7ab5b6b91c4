#include "tessel/audio/VorbisDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <array>
#include <cstring>
#include <memory>

namespace tessel::audio
{
namespace
{
constexpr std::size_t PAGE_HEADER_SIZE = 27;
constexpr std::size_t CHECKSUM_AT = 22;
constexpr uint8_t PAGE_CONTINUED = 1;
constexpr uint8_t PAGE_FIRST = 2;
constexpr uint8_t PAGE_LAST = 4;

constexpr uint8_t PACKET_IDENTIFICATION = 1;
constexpr uint8_t PACKET_COMMENT = 3;
constexpr uint8_t PACKET_SETUP = 5;
constexpr std::size_t IDENTIFICATION_SIZE = 30;
constexpr std::size_t PACKET_PREFIX_SIZE = 7; // type byte and "vorbis"
constexpr int MIN_BLOCK_BITS = 6;
constexpr int MAX_BLOCK_BITS = 13;

// A codebook's entries times dimensions: real encoders stay far below; the decoder's own size
// arithmetic, in int, overflows long before the 40 bits the fields allow.
constexpr uint64_t MAX_CODEBOOK_VALUES = 1U << 22;

// Most streams open in the first buffer; a larger one is tried only when the decoder asks.
constexpr std::size_t FIRST_DECODER_MEMORY = 512U * 1024U;

uint32_t readU32(const uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

const std::array<uint32_t, 256>& crcTable()
{
    static const std::array<uint32_t, 256> table = []
    {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value << 1) ^ ((value & 0x80000000U) != 0 ? 0x04C11DB7U : 0U);
            entries[i] = value;
        }
        return entries;
    }();
    return table;
}

struct Page
{
    uint8_t flags = 0;
    uint32_t serial = 0;
    uint32_t sequence = 0;
    const uint8_t* lacing = nullptr;
    std::size_t segments = 0;
    const uint8_t* body = nullptr;
    std::size_t size = 0; // header, lacing and body
};

// The page at the start of `data`, if it is whole, well formed and its CRC is right.
bool readPage(const uint8_t* data, std::size_t available, Page& page)
{
    if (available < PAGE_HEADER_SIZE || std::memcmp(data, "OggS", 4) != 0 || data[4] != 0 ||
        (data[5] & ~(PAGE_CONTINUED | PAGE_FIRST | PAGE_LAST)) != 0)
        return false;
    page.flags = data[5];
    page.serial = readU32(data + 14);
    page.sequence = readU32(data + 18);
    page.segments = data[26];
    if (available - PAGE_HEADER_SIZE < page.segments)
        return false;
    page.lacing = data + PAGE_HEADER_SIZE;
    std::size_t bodySize = 0;
    for (std::size_t i = 0; i < page.segments; ++i)
        bodySize += page.lacing[i];
    const std::size_t headerSize = PAGE_HEADER_SIZE + page.segments;
    if (available - headerSize < bodySize)
        return false;
    page.body = data + headerSize;
    page.size = headerSize + bodySize;
    return VorbisDecoder::pageChecksum(data, page.size) == readU32(data + CHECKSUM_AT);
}

// A packet that opens with its type and "vorbis".
bool isHeader(const std::vector<uint8_t>& packet, uint8_t type)
{
    return packet.size() >= PACKET_PREFIX_SIZE && packet[0] == type &&
           std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// Channels and rate are compared with the record once the decoder has read them.
bool checkIdentification(const std::vector<uint8_t>& packet)
{
    if (packet.size() != IDENTIFICATION_SIZE || !isHeader(packet, PACKET_IDENTIFICATION))
        return false;
    const int shortBlock = packet[28] & 0x0F;
    const int longBlock = packet[28] >> 4;
    return readU32(packet.data() + 7) == 0 && packet[11] != 0 && readU32(packet.data() + 12) != 0 &&
           shortBlock >= MIN_BLOCK_BITS && shortBlock <= longBlock && longBlock <= MAX_BLOCK_BITS &&
           (packet[29] & 1) != 0;
}

// Every length in the comment header must fit in what is left of the packet.
bool checkComments(const std::vector<uint8_t>& packet)
{
    if (!isHeader(packet, PACKET_COMMENT))
        return false;
    std::size_t at = PACKET_PREFIX_SIZE;
    const auto takeLength = [&](std::size_t& length)
    {
        if (packet.size() - at < 4)
            return false;
        length = readU32(packet.data() + at);
        at += 4;
        return true;
    };
    std::size_t vendor = 0;
    if (!takeLength(vendor) || packet.size() - at < vendor)
        return false;
    at += vendor;
    std::size_t count = 0;
    if (!takeLength(count) || count > (packet.size() - at) / 4)
        return false;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::size_t length = 0;
        if (!takeLength(length) || packet.size() - at < length)
            return false;
        at += length;
    }
    return at < packet.size() && (packet[at] & 1) != 0;
}

// Reads the setup packet's bits, least significant first; a read past the end fails and stays failed.
class BitReader
{
public:
    BitReader(const std::vector<uint8_t>& bytes, std::size_t start) : bytes(bytes), position(start * 8) {}

    bool ok() const { return !failed; }

    uint32_t read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
        {
            if (position >= bytes.size() * 8)
            {
                failed = true;
                return 0;
            }
            value |= static_cast<uint32_t>((bytes[position / 8] >> (position % 8)) & 1U) << i;
            ++position;
        }
        return value;
    }

    // Skips `count` bits; fails when fewer are left.
    void skip(uint64_t count)
    {
        if (failed || count > bytes.size() * 8 - position)
            failed = true;
        else
            position += static_cast<std::size_t>(count);
    }

private:
    const std::vector<uint8_t>& bytes;
    std::size_t position;
    bool failed = false;
};

// Bits needed to write `value`.
int bitsFor(uint32_t value)
{
    int bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

// The largest r with r^dimensions <= entries.
uint64_t lookup1Values(uint32_t entries, uint32_t dimensions)
{
    const auto fitsIn = [&](uint64_t root)
    {
        uint64_t power = 1;
        for (uint32_t i = 0; i < dimensions && power <= entries; ++i)
            power *= root;
        return power <= entries;
    };
    uint64_t low = 0;
    uint64_t high = entries;
    while (low < high)
    {
        const uint64_t middle = (low + high + 1) / 2;
        if (fitsIn(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// One codebook of the setup header: its sync pattern, sizes within bounds, its lengths and
// lookup table inside the packet.
bool checkCodebook(BitReader& bits)
{
    if (bits.read(24) != 0x564342U)
        return false;
    const uint32_t dimensions = bits.read(16);
    const uint32_t entries = bits.read(24);
    if (dimensions == 0 || uint64_t{entries} * dimensions > MAX_CODEBOOK_VALUES)
        return false;
    if (bits.read(1) != 0) // ordered: runs of entries per length
    {
        uint32_t length = bits.read(5) + 1;
        for (uint32_t entry = 0; entry < entries && bits.ok(); ++length)
        {
            entry += bits.read(bitsFor(entries - entry));
            if (entry > entries || length > 32)
                return false;
        }
    }
    else
    {
        const bool sparse = bits.read(1) != 0;
        for (uint32_t entry = 0; entry < entries && bits.ok(); ++entry)
        {
            if (!sparse || bits.read(1) != 0)
                bits.read(5);
        }
    }
    const uint32_t lookupType = bits.read(4);
    if (lookupType > 2)
        return false;
    if (lookupType != 0)
    {
        bits.skip(64); // minimum and delta
        const uint32_t valueBits = bits.read(4) + 1;
        bits.read(1);
        const uint64_t values =
            lookupType == 1 ? lookup1Values(entries, dimensions) : uint64_t{entries} * dimensions;
        if (values == 0)
            return false;
        bits.skip(values * valueBits);
    }
    return bits.ok();
}

// The codebooks, where the decoder's sizes come from; the rest of the setup it checks itself.
bool checkSetup(const std::vector<uint8_t>& packet)
{
    if (!isHeader(packet, PACKET_SETUP))
        return false;
    BitReader bits(packet, PACKET_PREFIX_SIZE);
    const uint32_t codebooks = bits.read(8) + 1;
    for (uint32_t i = 0; i < codebooks; ++i)
    {
        if (!checkCodebook(bits))
            return false;
    }
    return true;
}

// Collects the three header packets from the pages as they go by.
class HeaderPackets
{
public:
    // Adds one page's segments; false when the page's continuation flag disagrees with them.
    bool add(const Page& page)
    {
        const bool continued = (page.flags & PAGE_CONTINUED) != 0;
        if (continued != inPacket)
            return false;
        const uint8_t* body = page.body;
        for (std::size_t i = 0; i < page.segments; ++i)
        {
            const std::size_t length = page.lacing[i];
            if (packets.size() < HEADER_COUNT)
                current.insert(current.end(), body, body + length);
            body += length;
            inPacket = length == 255;
            if (!inPacket && packets.size() < HEADER_COUNT)
            {
                packets.push_back(std::move(current));
                current.clear();
            }
        }
        return true;
    }

    bool complete() const { return packets.size() == HEADER_COUNT && !inPacket; }
    const std::vector<uint8_t>& packet(std::size_t index) const { return packets[index]; }

private:
    static constexpr std::size_t HEADER_COUNT = 3;
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> current;
    bool inPacket = false;
};

// Opens the stream in a buffer of ours, growing it while the decoder says it needs more.
// Left uninitialised, as malloc would give it to the decoder.
stb_vorbis* openInBuffer(const uint8_t* data, std::size_t size, std::unique_ptr<char[]>& buffer)
{
    for (std::size_t memory = FIRST_DECODER_MEMORY; memory <= VorbisDecoder::MAX_DECODER_MEMORY; memory *= 2)
    {
        buffer.reset(new char[memory]);
        stb_vorbis_alloc alloc;
        alloc.alloc_buffer = buffer.get();
        alloc.alloc_buffer_length_in_bytes = static_cast<int>(memory);
        int error = 0;
        stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &alloc);
        if (vorbis || error != VORBIS_outofmem)
            return vorbis;
    }
    return nullptr;
}
} // namespace

uint32_t VorbisDecoder::pageChecksum(const uint8_t* page, std::size_t size)
{
    const auto& table = crcTable();
    uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const uint8_t byte = i >= CHECKSUM_AT && i < CHECKSUM_AT + 4 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

bool VorbisDecoder::checkStream(const uint8_t* data, std::size_t size)
{
    HeaderPackets headers;
    std::size_t offset = 0;
    uint32_t serial = 0;
    for (uint32_t sequence = 0; offset < size; ++sequence)
    {
        Page page;
        if (!readPage(data + offset, size - offset, page))
            return false;
        offset += page.size;
        const bool first = sequence == 0;
        if (first)
            serial = page.serial;
        // One logical stream, its pages in order, the last one marked and nothing after it.
        if (page.serial != serial || page.sequence != sequence || ((page.flags & PAGE_FIRST) != 0) != first ||
            ((page.flags & PAGE_LAST) != 0) != (offset == size) || !headers.add(page))
            return false;
    }
    return headers.complete() && checkIdentification(headers.packet(0)) && checkComments(headers.packet(1)) &&
           checkSetup(headers.packet(2));
}

Result VorbisDecoder::decode(const uint8_t* data, std::size_t size, const VorbisLayout& layout,
                             std::vector<float>& samples)
{
    samples.clear();
    if (size > static_cast<std::size_t>(INT32_MAX) || !checkStream(data, size))
        return ERR_AUDIO_DATA;
    std::unique_ptr<char[]> buffer;
    stb_vorbis* vorbis = openInBuffer(data, size, buffer);
    if (!vorbis)
        return ERR_AUDIO_DATA;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    Result result = OK;
    if (info.channels != static_cast<int>(layout.channels) || info.sample_rate != layout.sampleRate ||
        stb_vorbis_stream_length_in_samples(vorbis) != layout.frameCount)
        result = ERR_FILE_BAD;
    else
    {
        const auto sampleCount = static_cast<std::size_t>(layout.frameCount) * layout.channels;
        samples.assign(sampleCount, 0.0F);
        const int frames = stb_vorbis_get_samples_float_interleaved(
            vorbis, static_cast<int>(layout.channels), samples.data(), static_cast<int>(sampleCount));
        if (frames != static_cast<int>(layout.frameCount))
            result = ERR_AUDIO_DATA;
    }
    stb_vorbis_close(vorbis);
    if (result != OK)
        samples.clear();
    return result;
}
} // namespace tessel::audio
