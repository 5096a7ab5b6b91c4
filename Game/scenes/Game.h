#pragma once

#include "scenes/GameMode.h"

#include <cstdint>
#include <string>

namespace Grimvale
{
// What a game scene plays: the level's number, its file and the mode of joining and dying, kept as
// the plain number of a `GameMode`.
class Game
{
public:
    static constexpr int32_t MENU_MODE = static_cast<int32_t>(GameMode::OWN_BUTTON);

    Game(int32_t gameId, std::string gameFileName, int32_t gameMode = MENU_MODE)
        : id(gameId), fileName(std::move(gameFileName)), mode(gameMode)
    {
    }
    virtual ~Game() = default;

    GameMode getMode() const { return static_cast<GameMode>(mode); }

    int32_t id = 0;
    std::string fileName;
    int32_t mode = MENU_MODE;
};
} // namespace Grimvale
