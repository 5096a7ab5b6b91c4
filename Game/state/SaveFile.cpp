/*
 * Reads and writes the player's progress as a fixed-size binary record: a 32-bit version, then a
 * 32-bit level number, each stored lowest byte first. read opens the path through the native layer
 * and reads up to one byte more than FILE_SIZE, so an overlong file can be spotted. It then checks
 * the length and the version before it decodes the level, and fills problem with the reason for
 * every refusal except a missing file. write encodes the same two words into a fresh buffer and
 * hands it whole to replaceFile, so the two methods share only the path and the byte layout.
 */
#include "state/SaveFile.h"

#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Grimvale
{
namespace
{
// Assembles four bytes, lowest first: bytes 01 00 00 00 give 1, and 00 01 00 00 give 256.
uint32_t readLittleEndian(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8U |
           static_cast<uint32_t>(bytes[2]) << 16U | static_cast<uint32_t>(bytes[3]) << 24U;
}

void writeLittleEndian(uint32_t value, unsigned char* bytes)
{
    // The inverse of readLittleEndian: byte i takes bits 8i to 8i+7, so 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8U * static_cast<unsigned>(i)));
}
} // namespace

std::optional<uint32_t> SaveFile::read(std::string* problem) const
{
    // Stores the reason only when a caller asked for one and yields nullopt, so each failing check
    // can return it directly.
    const auto fail = [problem](const std::string& why)
    {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (problem)
        problem->clear();
    std::string refusal;
    std::FILE* file = tessel::native::openRegularFile(path, refusal);
    if (!file)
        // No file is no progress yet; any other refusal (a folder, pipe or device in its place
        // among them) hides progress that may be there.
        return refusal.empty() ? std::nullopt : fail(refusal);
    // One byte past the save's own tells a longer file.
    std::array<unsigned char, FILE_SIZE + 1> bytes{};
    const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
    // errno is taken before fclose, which may change it.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0)
        return fail(std::strerror(error));
    if (count < FILE_SIZE)
        return fail(std::to_string(count) + " bytes, not " + std::to_string(FILE_SIZE));
    const uint32_t version = readLittleEndian(bytes.data());
    if (version != SAVE_VERSION)
        return fail("version " + std::to_string(version) + ", not " + std::to_string(SAVE_VERSION));
    if (count > FILE_SIZE)
        tessel::log("Save file %s is longer than its %u bytes; the bytes after them are ignored",
                    path.c_str(), static_cast<unsigned>(FILE_SIZE));
    return readLittleEndian(bytes.data() + 4);
}

bool SaveFile::write(uint32_t maxLevel, std::string* reason) const
{
    std::array<unsigned char, FILE_SIZE> bytes{};
    writeLittleEndian(SAVE_VERSION, bytes.data());
    writeLittleEndian(maxLevel, bytes.data() + 4);

    return tessel::native::replaceFile(path, bytes.data(), bytes.size(), reason);
}
} // namespace Grimvale
