/*
 * Builds a world level's game from the world's entry at an index and decides which finishes raise
 * the saved progress; whether the level list names the level is checked once, at construction.
 */
#include "scenes/WorldGame.h"

#include "level/LevelManager.h"

namespace Grimvale
{
namespace
{
bool isInLevelList(int32_t levelId)
{
    // A linear scan over every level definition, run only from the constructor, whose answer is
    // stored.
    for (const auto& definition : LevelManager::getInstance()->getLevelDefinitions())
        if (definition->getId() == levelId)
            return true;
    return false;
}
} // namespace

WorldGame::WorldGame(const World& world, std::size_t index)
    : Game(world.levels[index].id, world.levels[index].fileName, MENU_MODE), worldId(world.id),
      levelIndex(index), levelName(world.levels[index].name),
      medals(world.levels[index].medals), inLevelList(isInLevelList(world.levels[index].id))
{
}

const WorldGame* WorldGame::of(const Game* game)
{
    return dynamic_cast<const WorldGame*>(game);
}

bool WorldGame::raisesProgress(const Game& game)
{
    // Games numbered 0 or below, such as a player's own level at 0, never raise progress; any
    // other game that is not a world level always does.
    if (game.id <= 0)
        return false;
    const WorldGame* world = of(&game);
    return !world || world->countsAsProgress();
}
} // namespace Grimvale
