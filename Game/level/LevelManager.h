#pragma once

#include "level/LevelDefinition.h"
#include "level/ProblemList.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Grimvale
{
constexpr const char* LEVEL_LIST_FILE = "level_list.json";

// The ordered list of levels, read once from the level list. File order is play order; entries
// are neither sorted nor de-duplicated. A malformed entry is skipped with a log line; a file that
// is missing, not JSON or of the wrong shape gives an empty list and one log line. An entry's
// optional "music" names its theme (MusicTheme); a name not known is logged and the level keeps
// the default theme.
class LevelManager
{
public:
    // The most levels a list may hold, far above any game's; a longer list is refused whole.
    static constexpr std::size_t MAX_LEVELS = 1000;

    // The one manager of the process, reading the level list on the first call.
    static const std::shared_ptr<LevelManager>& getInstance();

    explicit LevelManager(const std::string& fileName = LEVEL_LIST_FILE);
    virtual ~LevelManager() = default;

    const std::vector<std::shared_ptr<LevelDefinition>>& getLevelDefinitions() const
    {
        return levelDefinitions;
    }
    const ProblemList& getProblems() const { return problems; }

private:
    void readLevels(const std::string& fileName);
    // The theme named by an entry's "music" key; empty (the default theme) when absent or bad.
    std::string readMusic(const rapidjson::Value& element, const std::string& where);

    std::vector<std::shared_ptr<LevelDefinition>> levelDefinitions;
    ProblemList problems;
};
} // namespace Grimvale
