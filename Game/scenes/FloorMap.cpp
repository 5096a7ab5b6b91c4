/*
 * Gathers a level's solid boxes once and answers where a runner would land by scanning them on
 * each query. The constructor keeps the static, non-sensor boxes of the level's objects.
 * floorBelow looks at the active ones near x and keeps the highest top not above y.
 * lowestFloorAlong calls it at evenly spaced points along x.
 */
#include "scenes/FloorMap.h"

#include "entities/Level.h"
#include "entities/Object.h"
#include "physics/Body.h"
#include "physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Grimvale
{
namespace
{
bool holdsRunnersUp(const Body& body)
{
    // Moving bodies and sensors never count as floor.
    return body.isBox() && !body.sensor && body.type == BODY_STATIC;
}
} // namespace

FloorMap::FloorMap(const Level& level) : bottom(level.getBounds().bottom)
{
    for (const auto& entity : level.getEntities())
    {
        const auto object = std::dynamic_pointer_cast<const Object>(entity);
        if (object && object->getBody() && holdsRunnersUp(*object->getBody()))
            solids.push_back(object->getBody());
    }
}

float FloorMap::floorBelow(float x, float y) const
{
    float floor = bottom;
    for (const auto& body : solids)
    {
        if (!body->active)
            continue;
        // Body sizes and positions are in physics units; multiplying by PIXELS_PER_UNIT brings
        // them to scene units.
        const float halfWidth = body->width * PIXELS_PER_UNIT * 0.5F;
        const float centreX = body->position.x * PIXELS_PER_UNIT;
        // A box of half width 30 scene units matches any x within 50 of its centre, so a runner
        // over a narrow gap still finds floor.
        if (std::fabs(x - centreX) > halfWidth + COLUMN_HALF_WIDTH)
            continue;
        const float top = (body->position.y + body->height * 0.5F) * PIXELS_PER_UNIT;
        if (top <= y && top > floor)
            floor = top;
    }
    return floor;
}

float FloorMap::lowestFloorAlong(const tessel::Vector2& from, float horizontalReach) const
{
    // A reach of -130 gives 3 samples with a step of -40, at x-40, x-80 and x-120, plus x itself;
    // the last 10 units are not sampled.
    const int samples = static_cast<int>(std::fabs(horizontalReach) / SAMPLE_SPACING);
    const float step = horizontalReach < 0.0F ? -SAMPLE_SPACING : SAMPLE_SPACING;
    float lowest = floorBelow(from.x, from.y);
    for (int i = 1; i <= samples; ++i)
        lowest = std::min(lowest, floorBelow(from.x + step * static_cast<float>(i), from.y));
    return lowest;
}
} // namespace Grimvale
