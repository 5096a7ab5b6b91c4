#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Grimvale
{
// Appends little-endian fixed-width integers and length-prefixed strings to a byte buffer, the
// same on every machine whatever its own byte order.
class PacketWriter
{
public:
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void u64(uint64_t value);
    void i32(int32_t value);
    // A u16 length then the bytes; the caller keeps strings within 65535 bytes (longer ones are cut).
    void string(const std::string& value);

    const std::vector<uint8_t>& bytes() const { return buffer; }
    std::vector<uint8_t> take() { return std::move(buffer); }

private:
    void little(uint64_t value, int width);

    std::vector<uint8_t> buffer;
};
} // namespace Grimvale
