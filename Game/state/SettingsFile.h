#pragma once

#include "state/Settings.h"

#include <cstddef>
#include <string>

namespace Grimvale
{
// The player's settings on disk, beside the save: a small JSON object with a "version".
// Reading never fails: a missing file gives the defaults; a value out of range is clamped and one
// of the wrong type (or missing) takes its default, with one line for each value of the wrong
// type; a file that is not a JSON object, or bigger than MAX_FILE_SIZE, is set aside as
// "<name>.damaged" (logged), so the player can still look at it, and the defaults are written in
// its place. Writes are crash-safe (temporary file, flush, rename).
class SettingsFile
{
public:
    static constexpr int32_t SETTINGS_VERSION = 1;
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    // Far above what the game writes (about 100 bytes); anything bigger is not ours.
    static constexpr std::size_t MAX_FILE_SIZE = 64 * 1024;

    explicit SettingsFile(std::string filePath) : path(std::move(filePath)) {}

    // For a file that is there but cannot be read (no permission, or a folder, pipe or device in
    // its place), problem (when given) says why, the defaults are given and the file stays where
    // it is; problem is left empty otherwise.
    Settings read(std::string* problem = nullptr) const;
    // False when the settings could not be stored, with the system's reason when asked for; the
    // old file is then left as it was.
    bool write(const Settings& settings, std::string* reason = nullptr) const;

    const std::string& getPath() const { return path; }

private:
    // Sets a file too big to read aside, as the damaged one, and writes the defaults in its place.
    void setTooBigFileAside() const;

    std::string path;
};
} // namespace Grimvale
