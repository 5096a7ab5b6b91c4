#pragma once

#include "level/Definitions.h"
#include "level/LevelFile.h"

#include <string>
#include <vector>

namespace Grimvale
{
// Finds what a level designer needs to fix in a level file: a level the game refuses whole (past
// a cap, without a spawn point), refused elements, definition ids and connection targets that
// name nothing, duplicate ids that hide a connection target, things placed outside the bounds,
// and a missing finish point.
class LevelChecker
{
public:
    explicit LevelChecker(const Definitions& initDefinitions) : definitions(initDefinitions) {}

    // One line per problem; empty when the level is clean.
    std::vector<std::string> check(const LevelFile& level) const;

private:
    void checkDefinitions(const LevelFile& level, std::vector<std::string>& problems) const;
    void checkConnections(const LevelFile& level, std::vector<std::string>& problems) const;
    void checkBounds(const LevelFile& level, std::vector<std::string>& problems) const;

    const Definitions& definitions;
};
} // namespace Grimvale
