#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Grimvale
{
// Reads what PacketWriter writes from bytes that may come from anyone: every read past the end
// fails the reader and returns 0 or an empty string, and later reads keep failing, so a decoder
// can read a whole message and ask ok() once.
class PacketReader
{
public:
    PacketReader(const uint8_t* data, std::size_t size) : data(data), size(size) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    int32_t i32();
    // A u16 length then that many bytes.
    std::string string();

    bool ok() const { return !failed; }
    bool atEnd() const { return position == size; }
    std::size_t remaining() const { return size - position; }

private:
    // The next width bytes as a little-endian number, or 0 (and failed) when fewer are left.
    uint64_t little(std::size_t width);

    const uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    bool failed = false;
};
} // namespace Grimvale
