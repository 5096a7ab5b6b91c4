#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Grimvale
{
// A folder of level files the player made or was given: each ".lvl" entry, in the order a person
// reads names, with whether it can be played and, when not, why. Listing only looks at each
// entry's kind and size (a folder, a pipe or a file past the data-file cap is refused there and
// never opened); what a regular file holds is read when it is checked, entry by entry, so a long
// list costs what its shown rows cost.
class LevelFolder
{
public:
    struct Entry
    {
        std::string fileName; // "bridge.lvl"
        std::string title;    // "bridge": what the player reads
        std::string path;     // the folder and the file name
        std::string problem;  // why it cannot be played; empty when it can (or is not yet known)
        bool checked = false; // whether the problem is known: the kind, then the contents
    };

    // More entries than anyone keeps in one folder; the rest are left out with one log line.
    static constexpr std::size_t MAX_ENTRIES = 1000;
    static constexpr const char* EXTENSION = ".lvl";

    // The folder's level entries, sorted by name, each refused that is no regular file within the
    // cap; empty when the folder cannot be listed.
    static std::vector<Entry> list(const std::string& folder);
    // Reads the entry, once, to say whether it can be played; true when it was read now.
    static bool checkContents(Entry& entry);
    // Why the level file at the path cannot be played, or "" when it can: not there, not a regular
    // file, too large, unreadable, not JSON, or JSON whose root is not an object.
    static std::string check(const std::string& path);
    // Whether the name ends in ".lvl", in any case.
    static bool isLevelFileName(const std::string& fileName);
    // The name without its ".lvl" and without the folders before it.
    static std::string titleOf(const std::string& fileName);
};
} // namespace Grimvale
