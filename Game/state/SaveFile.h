#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Grimvale
{
// The player's progress on disk: 8 bytes, little-endian, the version (always 1) then the highest
// level finished. Writes go to a temporary file in the same folder that is then renamed over the
// old one, so a crash or a full disk never leaves a torn or empty save behind.
class SaveFile
{
public:
    static constexpr uint32_t SAVE_VERSION = 1;
    static constexpr const char* FILE_NAME = "save.dat";
    static constexpr std::size_t FILE_SIZE = 8;

    explicit SaveFile(std::string filePath) : path(std::move(filePath)) {}

    // The highest level finished, or nothing for a missing, short or foreign file. For a file
    // that is there but cannot be read, problem (when given) says why, e.g. "version 2, not 1" or
    // "a pipe, not a regular file"; it is left empty otherwise. Bytes after the 8 are ignored,
    // with one log line.
    std::optional<uint32_t> read(std::string* problem = nullptr) const;
    // False when the progress could not be stored, with the system's reason when asked for; the
    // old file is then left as it was.
    bool write(uint32_t maxLevel, std::string* reason = nullptr) const;

    const std::string& getPath() const { return path; }

private:
    std::string path;
};
} // namespace Grimvale
