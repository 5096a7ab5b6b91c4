#pragma once

#include "state/Records.h"

#include <optional>
#include <string>

namespace Grimvale
{
// The player's own levels as the menus and the game scene see them: the folder they are dropped
// into, and each one's best time, fewest deaths and most gems, kept by file name apart from the
// game's own levels' records (and never counted as progress). The application keeps and saves them.
class MyLevels
{
public:
    virtual ~MyLevels() = default;

    // The folder of the player's level files, beside the save; made when missing.
    virtual std::string getLevelsFolder() const = 0;
    // The level's best by its file name ("bridge.lvl"), or nothing while it has never been finished.
    virtual std::optional<Records::Best> getMyBest(const std::string& fileName) const = 0;
    // Counts a finished run: a better time, fewer deaths or more gems replace the old ones.
    virtual void addMyFinish(const std::string& fileName, double time, int32_t deaths, int32_t gems) = 0;
};

// The running game's own levels; null while no application runs.
extern MyLevels* theMyLevels;
} // namespace Grimvale
