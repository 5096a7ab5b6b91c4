#include "Route.h"

#include <algorithm>
#include <cmath>

namespace replayfind
{
namespace
{
// How close (scene units) a runner must come to a way point to count as past it.
constexpr float PASS_DISTANCE = 260.0F;
// A runner this close to a later leg is on it.
constexpr float ON_LEG_DISTANCE = 200.0F;
// Straying from the leg costs this much progress per scene unit.
constexpr float STRAY_COST = 1.0F / 4000.0F;

float length(const tessel::Vector2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

Route::LegPoint Route::projectOnLeg(std::size_t leg, const tessel::Vector2& position) const
{
    const tessel::Vector2& a = points[leg];
    const tessel::Vector2& b = points[leg + 1];
    const tessel::Vector2 ab(b.x - a.x, b.y - a.y);
    const tessel::Vector2 ap(position.x - a.x, position.y - a.y);
    const float lengthSquared = std::max(ab.x * ab.x + ab.y * ab.y, 1.0F);
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0F, 1.0F);
    const tessel::Vector2 nearest(a.x + ab.x * t, a.y + ab.y * t);
    return {t, length(tessel::Vector2(position.x - nearest.x, position.y - nearest.y))};
}

float Route::strayFromLeg(std::size_t leg, const tessel::Vector2& position) const
{
    return projectOnLeg(leg, position).stray;
}

float Route::progressOnLeg(std::size_t leg, const tessel::Vector2& position) const
{
    const LegPoint point = projectOnLeg(leg, position);
    return static_cast<float>(leg) + point.fraction - point.stray * STRAY_COST;
}

bool Route::passedLeg(std::size_t leg, const tessel::Vector2& position) const
{
    const tessel::Vector2& b = points[leg + 1];
    return length(tessel::Vector2(position.x - b.x, position.y - b.y)) < PASS_DISTANCE;
}

float RouteTracker::update(const Route& route, const tessel::Vector2& position)
{
    if (route.empty())
        return position.x / 1000.0F; // no route: further right is further on
    while (leg + 2 < route.getPoints().size() && route.passedLeg(leg, position))
        ++leg;
    // A portal or a long jump can carry a runner past a way point without coming close to it: go on
    // to a later leg when the runner is on it and further along there.
    float value = route.progressOnLeg(leg, position);
    const std::size_t legCount = route.getPoints().size() - 1;
    for (std::size_t ahead = leg + 1; ahead < legCount && ahead <= leg + 2; ++ahead)
    {
        const float aheadValue = route.progressOnLeg(ahead, position);
        if (route.strayFromLeg(ahead, position) < ON_LEG_DISTANCE && aheadValue > value)
        {
            leg = ahead;
            value = aheadValue;
        }
    }
    return value;
}
} // namespace replayfind
