#pragma once

#include "tessel/math/Vector2.h"

#include <vector>

namespace replayfind
{
// The way through a level, from its numbered way points: progress is the index of the last point
// passed plus the fraction of the way to the next, so the search can compare where runs got to.
class Route
{
public:
    void setPoints(std::vector<tessel::Vector2> newPoints) { points = std::move(newPoints); }
    const std::vector<tessel::Vector2>& getPoints() const { return points; }
    bool empty() const { return points.size() < 2; }

    // Progress of a position on the leg from point `leg` to point `leg` + 1.
    float progressOnLeg(std::size_t leg, const tessel::Vector2& position) const;
    // Distance (scene units) of a position from that leg.
    float strayFromLeg(std::size_t leg, const tessel::Vector2& position) const;
    // Whether a position has passed the end of leg `leg` closely enough to go on to the next leg.
    bool passedLeg(std::size_t leg, const tessel::Vector2& position) const;

private:
    // The nearest point of a leg to a position: how far along the leg (0 ... 1), and how far away.
    struct LegPoint
    {
        float fraction = 0.0F;
        float stray = 0.0F;
    };
    LegPoint projectOnLeg(std::size_t leg, const tessel::Vector2& position) const;

    std::vector<tessel::Vector2> points;
};

// Follows one runner along a route, leg by leg, so doubling back past an old leg does not count.
class RouteTracker
{
public:
    float update(const Route& route, const tessel::Vector2& position);
    void reset() { leg = 0; }

private:
    std::size_t leg = 0;
};
} // namespace replayfind
