#pragma once

#include "level/WorldDefinition.h"
#include "scenes/Game.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Grimvale
{
// A level played from a world's grid: the game's rules and records of its number, its finish
// leading on to the next level of the same world, its way back to the world's grid. Only a level
// of the level list counts as progress in the save; the others keep their records alone.
class WorldGame : public Game
{
public:
    // `levelIndex` must name one of the world's levels.
    WorldGame(const World& world, std::size_t levelIndex);

    int32_t getWorldId() const { return worldId; }
    std::size_t getLevelIndex() const { return levelIndex; }
    // The world's music, for a level the level list does not name.
    const std::string& getLevelName() const { return levelName; }
    const std::optional<MedalTimes>& getMedals() const { return medals; }
    bool countsAsProgress() const { return inLevelList; }

    // The game as a world's level, or null when it is not one.
    static const WorldGame* of(const Game* game);
    // Whether a finish of this game raises the saved progress: every level-menu game with a
    // number, and a world's level only when the level list holds it.
    static bool raisesProgress(const Game& game);

private:
    int32_t worldId = 0;
    std::size_t levelIndex = 0;
    std::string levelName;
    std::optional<MedalTimes> medals;
    bool inLevelList = false;
};
} // namespace Grimvale
