#pragma once

#include "online/Protocol.h"
#include "scenes/JoiningRules.h"

#include <cstdint>

namespace Grimvale
{
class GameScene;

// A race's presses in the game scene. Each machine's action goes through the scene's joining rules
// for that machine, as a local device's press does, and then to that machine's runners: a remote
// press joins and jumps exactly as a local one. Only the host (machine 0) leaves the level for
// everyone; a race has no pause.
class RaceJoining
{
public:
    explicit RaceJoining(GameScene& owner) : scene(owner), rules(owner) {}

    void apply(uint8_t machine, const Action& action);

private:
    void applyToScene(uint8_t machine, const Action& action);
    void join(uint8_t machine, const JoiningPress& press, int32_t pad);

    GameScene& scene;
    JoiningRules rules;
};
} // namespace Grimvale
