#pragma once

#include "state/Records.h"

#include <cstddef>
#include <map>
#include <string>

namespace Grimvale
{
// The records of the player's own levels, a JSON file beside records.json, keyed by level file name:
//   {"version": 1, "levels": [{"file": "bridge.lvl", "bestTime": 12.5, "fewestDeaths": 0, "gems": 7}]}
// "gems" (the most gems collected in one finished run) may be missing, as in older files: none.
// Written crash-safe through a temporary file. A file that cannot be trusted is set aside as
// "<name>.damaged" (the newest kept) and the player starts with empty records for these levels.
class MyRecordsFile
{
public:
    using Table = std::map<std::string, Records::Best>;

    static constexpr int VERSION = 1;
    static constexpr const char* FILE_NAME = "my_records.json";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    // What is read of the file at most; a bigger file is not ours. The writer keeps below it.
    static constexpr std::size_t MAX_FILE_SIZE = 64 * 1024;
    // Longer names than any file system keeps.
    static constexpr std::size_t MAX_NAME_BYTES = 255;

    explicit MyRecordsFile(std::string filePath) : path(std::move(filePath)) {}

    // The stored records: empty for a missing file, and for a damaged one, which is set aside.
    // For one that is there but cannot be read, problem (when given) says why and the file stays.
    Table read(std::string* problem = nullptr) const;
    // False when the records could not be stored (or would not fit the file's cap), with the reason
    // when asked for; the old file is then left as it was.
    bool write(const Table& table, std::string* reason = nullptr) const;

    const std::string& getPath() const { return path; }
    std::string getDamagedPath() const { return path + DAMAGED_SUFFIX; }

    // The table in the file's text, or why the text is no such records file ("" on success).
    static std::string parse(const std::string& text, Table& table);
    static std::string format(const Table& table);
    // Whether a name may key a record: a plain file name, no folders, no control characters.
    static bool isRecordName(const std::string& fileName);

private:
    void setAside(const std::string& reason) const;

    std::string path;
};
} // namespace Grimvale
