#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessel::audio
{
// Names an event: the usual 16-byte GUID layout (one 32-bit, two 16-bit values, eight bytes),
// written as {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}. Byte order on disk is little-endian.
struct Guid
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    // Accepts the 8-4-4-4-12 form with or without braces, hex digits in either case.
    static std::optional<Guid> parse(const std::string& text);
    // "{30c6091b-9100-4948-ad9d-e558f9d31f73}": lower case, with braces.
    std::string toString() const;

    static constexpr std::size_t BYTE_SIZE = 16;
    void toBytes(uint8_t bytes[BYTE_SIZE]) const;
    static Guid fromBytes(const uint8_t bytes[BYTE_SIZE]);

    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }
};

struct GuidHash
{
    std::size_t operator()(const Guid& guid) const;
};
} // namespace tessel::audio
