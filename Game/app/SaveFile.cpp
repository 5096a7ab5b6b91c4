#include "app/SaveFile.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Grimvale
{
namespace
{
uint32_t readLittleEndian(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8U |
           static_cast<uint32_t>(bytes[2]) << 16U | static_cast<uint32_t>(bytes[3]) << 24U;
}

void writeLittleEndian(uint32_t value, unsigned char* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8U * static_cast<unsigned>(i)));
}

bool writeAll(int file, const unsigned char* bytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(file, bytes, count);
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace

std::optional<uint32_t> SaveFile::read() const
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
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

    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return false;
    // The bytes must be on disk before the rename makes them the save.
    const bool stored = writeAll(file, bytes.data(), bytes.size()) && ::fsync(file) == 0;
    const bool closed = ::close(file) == 0;
    if (!stored || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace Grimvale
