/*
 * Converts GUIDs between the 8-4-4-4-12 text form, the 16-byte little-endian form and a hash for
 * unordered containers. Parsing walks the text with one position that readHex and expect each
 * advance, and it stops at the first mismatch.
 */
#include "tessel/audio/Guid.h"

#include <cstdio>
#include <cstring>

namespace tessel::audio
{
namespace
{
// Answers the digit's value, or -1 for anything that is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits from text at position; false on any other character.
bool readHex(const std::string& text, std::size_t& position, int digits, uint64_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i, ++position)
    {
        const int digit = position < text.size() ? hexValue(text[position]) : -1;
        if (digit < 0)
            return false;
        // Example: "1f" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

bool expect(const std::string& text, std::size_t& position, char c)
{
    if (position >= text.size() || text[position] != c)
        return false;
    ++position;
    return true;
}
} // namespace

std::optional<Guid> Guid::parse(const std::string& text)
{
    const bool braced = !text.empty() && text.front() == '{';
    // 32 hex digits and 4 dashes make 36 characters, and braces add 2; a length mismatch is
    // refused before any digit is read.
    if (text.size() != (braced ? 38U : 36U))
        return std::nullopt;
    std::size_t position = braced ? 1 : 0;
    Guid guid;
    uint64_t value = 0;
    if (!readHex(text, position, 8, value) || !expect(text, position, '-'))
        return std::nullopt;
    guid.data1 = static_cast<uint32_t>(value);
    if (!readHex(text, position, 4, value) || !expect(text, position, '-'))
        return std::nullopt;
    guid.data2 = static_cast<uint16_t>(value);
    if (!readHex(text, position, 4, value) || !expect(text, position, '-'))
        return std::nullopt;
    guid.data3 = static_cast<uint16_t>(value);
    for (int i = 0; i < 8; ++i)
    {
        // The dash before the third of the eight bytes splits them into the 4-digit and 12-digit
        // groups.
        if (i == 2 && !expect(text, position, '-'))
            return std::nullopt;
        if (!readHex(text, position, 2, value))
            return std::nullopt;
        guid.data4[i] = static_cast<uint8_t>(value);
    }
    // A text that opens with a brace must also close with one.
    if (braced && !expect(text, position, '}'))
        return std::nullopt;
    return guid;
}

std::string Guid::toString() const
{
    // 38 characters plus the terminator fit in 40.
    char text[40];
    std::snprintf(text, sizeof(text), "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", data1, data2,
                  data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

void Guid::toBytes(uint8_t bytes[BYTE_SIZE]) const
{
    // Each field goes least significant byte first, so data1 0x30c6091b becomes 1b 09 c6 30; data4
    // is copied as it stands.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(data1 >> (8 * i));
    for (int i = 0; i < 2; ++i)
    {
        bytes[4 + i] = static_cast<uint8_t>(data2 >> (8 * i));
        bytes[6 + i] = static_cast<uint8_t>(data3 >> (8 * i));
    }
    std::memcpy(bytes + 8, data4, sizeof(data4));
}

Guid Guid::fromBytes(const uint8_t bytes[BYTE_SIZE])
{
    Guid guid;
    // The exact inverse of toBytes.
    for (int i = 0; i < 4; ++i)
        guid.data1 |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    guid.data2 = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    guid.data3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
    std::memcpy(guid.data4, bytes + 8, sizeof(guid.data4));
    return guid;
}

bool Guid::operator==(const Guid& other) const
{
    return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 &&
           std::memcmp(data4, other.data4, sizeof(data4)) == 0;
}

std::size_t GuidHash::operator()(const Guid& guid) const
{
    uint8_t bytes[Guid::BYTE_SIZE];
    // Hashing the byte form makes GUIDs that operator== finds equal hash equally.
    guid.toBytes(bytes);
    // FNV-1a over the 16 bytes: GUIDs are already random, any spread will do.
    std::size_t hash = 1469598103934665603ULL;
    for (const uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ULL;
    return hash;
}
} // namespace tessel::audio
