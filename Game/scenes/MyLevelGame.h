#pragma once

#include "scenes/Game.h"

#include <memory>
#include <string>

namespace Grimvale
{
// A level of the player's own, played from its file's path: level 0 for the game's rules (no
// progress, no records of the game's levels), with a best kept by its file name, and its way back
// leading to the My levels screen.
class MyLevelGame : public Game
{
public:
    explicit MyLevelGame(const std::string& path);

    // The file's name without its folder, which keys its records: "bridge.lvl".
    const std::string& getRecordName() const { return recordName; }
    // What the player reads: "bridge".
    const std::string& getTitle() const { return title; }

    // The game as one of the player's own levels, or null when it is not one.
    static const MyLevelGame* of(const Game* game);

private:
    std::string recordName;
    std::string title;
};
} // namespace Grimvale
