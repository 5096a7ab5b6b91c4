/*
 * Tests whether two bodies overlap and moves one out of the other, choosing the formula by the
 * pair's shapes. The world uses boundsOverlap as a cheap filter, shapesOverlap for the exact
 * answer, then normal and separate for solid pairs. None of these functions keeps any state.
 */
#include "physics/Collision.h"

#include "physics/Body.h"

#include <cmath>

namespace Grimvale::collision
{
namespace
{
// Returns 0 for zero, so a zero offset gives a zero normal component or push.
float sign(float value)
{
    return value > 0.0F ? 1.0F : (value < 0.0F ? -1.0F : 0.0F);
}

bool boxesOverlap(const Body& a, const Body& b)
{
    const tessel::Vector2 d = a.position - b.position;
    // Touching counts: widths 2 and 2 with centres 2 apart give 2 − 2 = 0, which is below the
    // tolerance.
    return std::fabs(d.x) - (a.width + b.width) / 2.0F < OVERLAP_TOLERANCE &&
           std::fabs(d.y) - (a.height + b.height) / 2.0F < OVERLAP_TOLERANCE;
}

bool circlesOverlap(const Body& a, const Body& b)
{
    const tessel::Vector2 d = a.position - b.position;
    const float reach = a.radius + b.radius;
    // Squared lengths are compared, so no square root is taken.
    return d.x * d.x + d.y * d.y - reach * reach < OVERLAP_TOLERANCE;
}

bool circleOverlapsBox(const Body& circle, const Body& box)
{
    const float ax = std::fabs(circle.position.x - box.position.x);
    const float ay = std::fabs(circle.position.y - box.position.y);
    const float halfWidth = box.width / 2.0F;
    const float halfHeight = box.height / 2.0F;
    const float r = circle.radius;
    // A centre beyond the box grown by the radius on either axis cannot overlap.
    if (ax > halfWidth + r || ay > halfHeight + r)
        return false;
    // Once the test above has passed, a centre within the box's span on one axis means the circle
    // reaches a face.
    if (halfWidth >= ax || halfHeight >= ay)
        return true;
    // Otherwise the nearest corner decides: for a 2×2 box at the origin and radius 1, centre (1.5,
    // 1.5) gives 0.25 + 0.25 − 1 < 0, an overlap; at (1.8, 1.8) it gives 0.28, so no overlap.
    const float cornerX = ax - halfWidth;
    const float cornerY = ay - halfHeight;
    return cornerX * cornerX + cornerY * cornerY - r * r < OVERLAP_TOLERANCE;
}

// Direction from b to a, or (1, 0) when the centres coincide.
tessel::Vector2 centreDirection(const Body& a, const Body& b)
{
    tessel::Vector2 d = a.position - b.position;
    // Normalizing a zero vector would divide by zero.
    if (d.x == 0.0F && d.y == 0.0F)
        return {1.0F, 0.0F};
    d.normalize();
    return d;
}
} // namespace

bool boundsOverlap(const Body& a, const Body& b)
{
    const tessel::Vector2 aMin = a.position + a.localBounds.min;
    const tessel::Vector2 aMax = a.position + a.localBounds.max;
    const tessel::Vector2 bMin = b.position + b.localBounds.min;
    const tessel::Vector2 bMax = b.position + b.localBounds.max;
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y;
}

bool shapesOverlap(const Body& a, const Body& b)
{
    if (a.isBox() && b.isBox())
        return boxesOverlap(a, b);
    if (a.isCircle() && b.isCircle())
        return circlesOverlap(a, b);
    if (a.isCircle() && b.isBox())
        return circleOverlapsBox(a, b);
    if (a.isBox() && b.isCircle())
        return circleOverlapsBox(b, a);
    return false;
}

tessel::Vector2 normal(const Body& a, const Body& b)
{
    const tessel::Vector2 d = a.position - b.position;
    if (a.isBox() && b.isBox())
    {
        if (std::fabs(d.x) > std::fabs(d.y))
            return {sign(d.x), 0.0F};
        if (std::fabs(d.x) < std::fabs(d.y))
            return {0.0F, sign(d.y)};
        return {};
    }
    if (a.isCircle() && b.isCircle())
        return centreDirection(a, b);
    return {};
}

void separate(Body& a, const Body& b, const tessel::Vector2& displacement)
{
    const tessel::Vector2 d = a.position - b.position;
    // Boxes are pushed along the axis of the larger centre offset: b of width 2 at x 1 and a of
    // width 2 at x 2.9, y offset 0.5, put a at x 3.0005.
    if (a.isBox() && b.isBox())
    {
        // Ties push vertically, although their normal blocks neither axis.
        if (std::fabs(d.x) > std::fabs(d.y))
            a.position.x = b.position.x + sign(d.x) * (a.width / 2.0F + b.width / 2.0F + SEPARATION_MARGIN);
        else
            a.position.y = b.position.y + sign(d.y) * (a.height / 2.0F + b.height / 2.0F + SEPARATION_MARGIN);
        return;
    }
    if (a.isCircle() && b.isCircle())
    {
        a.position = b.position + centreDirection(a, b) * (a.radius + b.radius + SEPARATION_MARGIN);
        return;
    }
    // For a box and a circle, a is moved back by this sub-step's move.
    a.position -= displacement;
}
} // namespace Grimvale::collision
