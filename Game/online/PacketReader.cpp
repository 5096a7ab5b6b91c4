/*
 * Decodes little-endian integers and u16-length-prefixed strings from a byte range; every read
 * goes through little, which sets a sticky failed flag instead of reading past the end.
 */
#include "PacketReader.h"

namespace Grimvale
{
uint64_t PacketReader::little(std::size_t width)
{
    // Once the reader has failed, each later read returns 0 and leaves position where it was.
    if (failed || remaining() < width)
    {
        failed = true;
        return 0;
    }
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(data[position + i]) << (8 * i);
    position += width;
    return value;
}

uint8_t PacketReader::u8()
{
    return static_cast<uint8_t>(little(1));
}

uint16_t PacketReader::u16()
{
    return static_cast<uint16_t>(little(2));
}

uint32_t PacketReader::u32()
{
    return static_cast<uint32_t>(little(4));
}

uint64_t PacketReader::u64()
{
    return little(8);
}

int32_t PacketReader::i32()
{
    // Going through uint32_t keeps the two's-complement bits, so the bytes FF FF FF FF give -1.
    return static_cast<int32_t>(static_cast<uint32_t>(little(4)));
}

std::string PacketReader::string()
{
    const std::size_t length = u16();
    if (failed || remaining() < length)
    {
        failed = true;
        return {};
    }
    std::string value(reinterpret_cast<const char*>(data + position), length);
    position += length;
    return value;
}
} // namespace Grimvale
