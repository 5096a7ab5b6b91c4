#pragma once

#include "level/LevelDefinition.h"
#include "level/ProblemList.h"
#include "level/WorldDefinition.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Grimvale
{
constexpr const char* WORLD_LIST_FILE = "world_list.json";

// The worlds and their levels, read once from the world list. A world or level with a missing or
// mistyped key, a repeated number or medal times out of order is skipped with a log line; the
// others still load. A list that is missing, too large, not JSON, of the wrong shape or without a
// single good world gives one world made from the level list (levels named by number, no medals)
// and says why in `getFallbackReason`.
class WorldList
{
public:
    // The largest list read, far above any game's: a larger file is not read.
    static constexpr std::size_t MAX_FILE_BYTES = 1U << 20;
    static constexpr std::size_t MAX_WORLDS = 100;
    static constexpr std::size_t MAX_LEVELS_PER_WORLD = 100;
    static constexpr std::size_t MAX_NAME_BYTES = 200;

    // The one list of the process, read on the first call (after the level list).
    static const std::shared_ptr<WorldList>& getInstance();

    // Reads `fileName` (found as every data file is), falling back on `levelList`.
    WorldList(const std::string& fileName, const std::vector<std::shared_ptr<LevelDefinition>>& levelList);
    virtual ~WorldList() = default;

    const std::vector<World>& getWorlds() const { return worlds; }
    const World* findWorld(int32_t worldId) const;
    // The world whose levels hold the file `levelFile` (compared by its last component), or null.
    const World* findWorldOfFile(const std::string& levelFile) const;
    // The world that follows `worldId`, or null after the last.
    const World* worldAfter(int32_t worldId) const;
    // Why the worlds were made from the level list; empty when the world list was read.
    const std::string& getFallbackReason() const { return fallbackReason; }
    const ProblemList& getProblems() const { return problems; }

    // World 1 as the level list gives it: "Level 1", "Level 2", ..., without medals.
    static World worldFromLevelList(const std::vector<std::shared_ptr<LevelDefinition>>& levelList);

private:
    bool read(const std::string& fileName);
    void readWorld(const rapidjson::Value& element, const std::string& where);
    std::optional<WorldLevel> readLevel(const rapidjson::Value& element, const std::string& where);
    std::optional<MedalTimes> readMedals(const rapidjson::Value& element, const std::string& where);
    bool isLevelIdTaken(int32_t id) const;

    std::vector<World> worlds;
    std::string fallbackReason;
    ProblemList problems;
};
} // namespace Grimvale
