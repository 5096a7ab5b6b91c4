/*
 * Builds one of the player's own levels from its path and picks such a game out of any Game by its
 * dynamic type.
 */
#include "scenes/MyLevelGame.h"

#include "level/LevelFolder.h"

namespace Grimvale
{
MyLevelGame::MyLevelGame(const std::string& path)
    : Game(0, path, MENU_MODE), recordName(path.substr(path.find_last_of("/\\") + 1)),
      title(LevelFolder::titleOf(path))
{
}

const MyLevelGame* MyLevelGame::of(const Game* game)
{
    return dynamic_cast<const MyLevelGame*>(game);
}
} // namespace Grimvale
