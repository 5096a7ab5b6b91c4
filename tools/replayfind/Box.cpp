/*
 * Box geometry for scene units: boxOf converts a physics body's centre, width and height into
 * scene units, and reachOutside reports how far the box pokes past the other box's furthest edge.
 */
#include "Box.h"

#include "entities/Entity.h"
#include "physics/Body.h"

#include <algorithm>

namespace replayfind
{
float Box::reachOutside(const Box& other) const
{
    // With other.left 3 and left 2, the box reaches 1 past that side. Edges inside give negatives,
    // and 0 wins.
    return std::max({0.0F, other.left - left, right - other.right, other.bottom - bottom, top - other.top});
}

Box boxOf(const Grimvale::Body& body)
{
    const tessel::Vector2 centre = Grimvale::toSceneUnits(body.position);
    const float halfWidth = Grimvale::toSceneUnits(tessel::Vector2(body.width, 0.0F)).x / 2.0F;
    const float halfHeight = Grimvale::toSceneUnits(tessel::Vector2(0.0F, body.height)).y / 2.0F;
    return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}
} // namespace replayfind
