#pragma once

#include <cstdint>
#include <string>

namespace Grimvale
{
// What a game scene plays: the level's number, its file and the mode of joining and dying.
// Mode 1: every controller answers to any key or the default pad buttons, and any death sends the
// level back to waiting; mode 2: each controller keeps the key or button that made it, and the
// level waits again only once nobody is alive; mode 3: deaths never stop the level.
class Game
{
public:
    static constexpr int32_t MENU_MODE = 2;

    Game(int32_t gameId, std::string gameFileName, int32_t gameMode = MENU_MODE)
        : id(gameId), fileName(std::move(gameFileName)), mode(gameMode)
    {
    }
    virtual ~Game() = default;

    int32_t id = 0;
    std::string fileName;
    int32_t mode = MENU_MODE;
};
} // namespace Grimvale
