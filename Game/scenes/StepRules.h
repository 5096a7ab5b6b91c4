#pragma once

#include "scenes/GameMode.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Grimvale
{
class CheckPoint;
class Level;
class Player;

// The rules a level's fixed step and its deaths keep: the leader is the runner nearest the goal,
// a runner too far behind the leader is lost, the goal is the checkpoint after the last one reached
// (then the first finish point), which deaths send the level back to waiting, and one death sting
// however many runners fall in the same step.
class StepRules
{
public:
    using Players = std::vector<std::shared_ptr<Player>>;

    // A runner this far (4000 units) behind the leader is lost: it dies.
    static constexpr float CATCH_UP_DISTANCE_SQUARED = 16000000.0F;

    // The leader after this step. While the level waits after the deaths (not running), the last
    // leader stays unless a runner is alive.
    static std::shared_ptr<Player> chooseLeader(const Players& players, const tessel::Vector2& goal,
                                                std::shared_ptr<Player> leader, bool running);
    static void killStragglers(const Players& players, const std::shared_ptr<Player>& leader);
    // Where the runners head after the checkpoint reached (none: the first one); nothing when the
    // level has neither a checkpoint after it nor a finish point.
    static std::optional<tessel::Vector2> goalAfter(const Level& level, const CheckPoint* reached);
    // Whether a death sends the level back to waiting for presses.
    static bool waitsAfterDeath(GameMode mode, const Players& players);

    // True when a death at this time plays the sting: the first in its step.
    bool takeDeathSting(float elapsedTime);
    int32_t getDeathStings() const { return deathStings; }

private:
    // When the last death sting played (elapsed time).
    float stingTime = -1.0F;
    int32_t deathStings = 0;
};
} // namespace Grimvale
