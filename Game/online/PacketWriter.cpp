/*
 * Appends each value one byte at a time, least significant byte first, so the u16 0x1234 goes out
 * as 34 12 on every machine.
 */
#include "PacketWriter.h"

#include <algorithm>

namespace Grimvale
{
void PacketWriter::little(uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        buffer.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PacketWriter::u8(uint8_t value)
{
    buffer.push_back(value);
}

void PacketWriter::u16(uint16_t value)
{
    little(value, 2);
}

void PacketWriter::u32(uint32_t value)
{
    little(value, 4);
}

void PacketWriter::u64(uint64_t value)
{
    little(value, 8);
}

void PacketWriter::i32(int32_t value)
{
    little(static_cast<uint32_t>(value), 4);
}

void PacketWriter::string(const std::string& value)
{
    // The prefix and the copied bytes use the same cut length, so a reader that takes the u16 and
    // then that many bytes stays aligned.
    const std::size_t length = std::min<std::size_t>(value.size(), UINT16_MAX);
    u16(static_cast<uint16_t>(length));
    buffer.insert(buffer.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(length));
}
} // namespace Grimvale
