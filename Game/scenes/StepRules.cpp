/*
 * Rules for a level's step: the leader is the living runner nearest the goal, runners too far from
 * it die, the goal follows the checkpoint reached, and the mode decides whether deaths send the
 * level back to waiting. The functions are static and keep no state. Only the death-sting check
 * keeps any: it lets one sting through for each elapsed-time value.
 */
#include "scenes/StepRules.h"

#include "entities/CheckPoint.h"
#include "entities/FinishPoint.h"
#include "entities/Level.h"
#include "entities/Player.h"

#include <limits>

namespace Grimvale
{
namespace
{
// Distances stay squared to avoid the square root, and the threshold is squared to match: 4000
// units becomes 16,000,000.
float squaredDistance(const tessel::Vector2& a, const tessel::Vector2& b)
{
    const tessel::Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
} // namespace

std::shared_ptr<Player> StepRules::chooseLeader(const Players& players, const tessel::Vector2& goal,
                                                std::shared_ptr<Player> leader, bool running)
{
    // While the level waits after the deaths, the camera stays on the last leader.
    if (running)
        leader.reset();
    float nearest = std::numeric_limits<float>::max();
    for (const auto& player : players)
    {
        if (!player->isAlive())
            continue;
        const float distance = squaredDistance(player->getPosition(), goal);
        // Against float max, the first living runner always replaces a kept leader, so a kept
        // leader stays only when no runner is alive; while running with nobody alive the result is
        // null.
        if (!leader || distance < nearest)
        {
            leader = player;
            nearest = distance;
        }
    }
    return leader;
}

void StepRules::killStragglers(const Players& players, const std::shared_ptr<Player>& leader)
{
    if (!leader)
        return;
    // Held apart: whatever a death sets off, the others are measured against this leader.
    const auto keptLeader = leader;
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        const auto player = players[i];
        if (player != keptLeader &&
            squaredDistance(player->getPosition(), keptLeader->getPosition()) >= CATCH_UP_DISTANCE_SQUARED)
            player->die();
    }
}

std::optional<tessel::Vector2> StepRules::goalAfter(const Level& level, const CheckPoint* reached)
{
    const auto& checkPoints = level.getCheckPoints();
    std::size_t next = 0;
    if (reached)
    {
        const std::size_t rank = level.getCheckPointRank(reached);
        // Reaching rank 0 of three checkpoints makes rank 1 the goal; reaching rank 2, or a rank
        // beyond the list, gives next = 3, past the end, so the first finish point is the goal.
        next = rank < checkPoints.size() ? rank + 1 : checkPoints.size();
    }
    if (next < checkPoints.size())
        return checkPoints[next]->getPosition();
    if (!level.getFinishPoints().empty())
        return level.getFinishPoints().front()->getPosition();
    return std::nullopt;
}

bool StepRules::waitsAfterDeath(GameMode mode, const Players& players)
{
    bool everybodyDown = true;
    for (const auto& player : players)
        if (player->isAlive())
            everybodyDown = false;
    // ANY_BUTTON always waits after a death, OWN_BUTTON waits only once no runner is alive, and
    // any other mode never waits.
    return mode == GameMode::ANY_BUTTON || (mode == GameMode::OWN_BUTTON && everybodyDown);
}

bool StepRules::takeDeathSting(float elapsedTime)
{
    // Stacked, the stings of runners falling together would only be louder.
    if (stingTime == elapsedTime)
        return false;
    stingTime = elapsedTime;
    ++deathStings;
    return true;
}
} // namespace Grimvale
