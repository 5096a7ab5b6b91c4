#pragma once

#include "level/ProblemList.h"

#include <string>

namespace Grimvale
{
// The theme the world list gives the world a level file belongs to: levels beyond the level list
// (the later worlds) take their music from their world's "music".
class WorldMusic
{
public:
    static constexpr const char* WORLD_LIST_FILE = "world_list.json";
    static constexpr std::size_t MAX_WORLDS = 100;
    static constexpr std::size_t MAX_LEVELS_PER_WORLD = 100;

    // The "music" of the world whose levels hold `levelFile` (compared by its last component) in
    // the world list at `listPath`; "" when no world holds it, the world names no music, or the list
    // cannot be read (each problem in `problems`).
    static std::string forFile(const std::string& listPath, const std::string& levelFile, ProblemList& problems);
    // As above, in the game's own world list, its problems logged.
    static std::string forFile(const std::string& levelFile);
};
} // namespace Grimvale
