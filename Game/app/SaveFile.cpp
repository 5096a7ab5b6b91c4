/*
 * Reads and writes the progress file as eight bytes: a 4-byte little-endian version followed by
 * the 4-byte little-endian highest level. read gives no value for a missing or short file, or one
 * with the wrong version; write replaces the whole file.
 */
#include "app/SaveFile.h"

#include "tessel/core/NativeFiles.h"

#include <array>
#include <cstdio>

namespace Grimvale
{
namespace
{
uint32_t readLittleEndian(const unsigned char* bytes)
{
    // The byte order is fixed, so a file reads the same on any machine; bytes 05 00 00 00 give 5.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8U |
           static_cast<uint32_t>(bytes[2]) << 16U | static_cast<uint32_t>(bytes[3]) << 24U;
}

void writeLittleEndian(uint32_t value, unsigned char* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8U * static_cast<unsigned>(i)));
}
} // namespace

std::optional<uint32_t> SaveFile::read() const
{
    std::FILE* file = tessel::native::openFile(path, "rb");
    if (!file)
        return std::nullopt;
    std::array<unsigned char, 8> bytes{};
    const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (count < bytes.size() || readLittleEndian(bytes.data()) != SAVE_VERSION)
        return std::nullopt;
    return readLittleEndian(bytes.data() + 4);
}

bool SaveFile::write(uint32_t maxLevel) const
{
    std::array<unsigned char, 8> bytes{};
    writeLittleEndian(SAVE_VERSION, bytes.data());
    writeLittleEndian(maxLevel, bytes.data() + 4);

    return tessel::native::replaceFile(path, bytes.data(), bytes.size());
}
} // namespace Grimvale
