#pragma once

#include "state/Records.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Grimvale
{
// The records on disk, a JSON file beside the save:
//   {"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 12.5, "fewestDeaths": 0, "gems": 7}]}
// "gems", the most gems collected in one finished run, may be missing (files written before
// gems were counted): no gems then.
// Writes replace the file through a temporary one, so a crash leaves the old or the new file. A
// file that cannot be trusted is set aside as "<name>.damaged" (the newest kept), so the player
// starts with empty records instead of losing them silently or the game stopping; one that cannot
// be set aside stays as it is and is never written over. Two games sharing the folder both keep
// their records: a write first merges in what the file holds.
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

    // How a merging write went.
    enum class Merged
    {
        WRITTEN,
        FAILED,           // nothing written: the file cannot be read, or the write failed
        DAMAGED_FILE_KEPT // nothing written: the file is damaged and could not be set aside
    };
    // Stores table together with what the file holds now (another game may have written it
    // since): every level of either, and for each the better time, the fewer deaths and the more
    // gems, each on its own; table takes the merged records. A damaged file is set aside first; one that
    // cannot be, or one that cannot be read, is left as it is. reason says why when nothing was written.
    Merged writeMerged(Table& table, std::string* reason = nullptr) const;

    // Counts a finished run into table: a new level, a better time, fewer deaths or more gems. True
    // when anything changed.
    static bool keepBest(Table& table, int32_t levelId, const Records::Best& run);

    const std::string& getPath() const { return path; }
    std::string getDamagedPath() const { return path + DAMAGED_SUFFIX; }

    // The table in the file's text, or why the text is no records file ("" on success).
    static std::string parse(const std::string& text, Table& table);
    static std::string format(const Table& table);

private:
    // The file's records, as read: unreadable says why a file that is there could not be read,
    // damage why its text is no records file (each "" when not so).
    Table load(std::string& unreadable, std::string& damage) const;
    // Moves the damaged file to its damaged path; false with the system's reason when it stays.
    bool setAside(std::string& error) const;

    std::string path;
};
} // namespace Grimvale
