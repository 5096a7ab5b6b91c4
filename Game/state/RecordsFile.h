#pragma once

#include "state/Records.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Grimvale
{
// The records on disk, a JSON file beside the save:
//   {"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 12.5, "fewestDeaths": 0}]}
// Writes replace the file through a temporary one, so a crash leaves the old or the new file. A
// file that cannot be trusted is set aside as "<name>.damaged" (the newest kept), so the player
// starts with empty records instead of losing them silently or the game stopping.
class RecordsFile
{
public:
    using Table = std::map<int32_t, Records::Best>;

    static constexpr int32_t VERSION = 1;
    static constexpr const char* FILE_NAME = "records.json";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    // Far above what the game's levels write; anything bigger is not ours.
    static constexpr std::size_t MAX_FILE_SIZE = 64 * 1024;
    static constexpr std::size_t MAX_LEVELS = 1000;

    explicit RecordsFile(std::string filePath) : path(std::move(filePath)) {}

    // The stored records: empty for a missing file, and for a damaged one, which is set aside.
    // For one that is there but cannot be read (no permission, or a folder, pipe or device in its
    // place), problem (when given) says why and the file stays where it is; problem is left empty
    // otherwise.
    Table read(std::string* problem = nullptr) const;
    // False when the records could not be stored, with the system's reason when asked for; the
    // old file is then left as it was.
    bool write(const Table& table, std::string* reason = nullptr) const;

    const std::string& getPath() const { return path; }
    std::string getDamagedPath() const { return path + DAMAGED_SUFFIX; }

    // The table in the file's text, or why the text is no records file ("" on success).
    static std::string parse(const std::string& text, Table& table);
    static std::string format(const Table& table);

private:
    void setAside(const std::string& reason) const;

    std::string path;
};
} // namespace Grimvale
