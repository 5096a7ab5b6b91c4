/*
 * Keeps a camera position that follows a target inside level bounds: clampTarget gives the goal,
 * follow approaches it each frame and jumpTo takes it at once.
 */
#include "scenes/CameraFollower.h"

namespace Grimvale
{
namespace
{
float clampAxis(float target, float low, float high)
{
    // A level narrower than the view on this axis leaves no range, so the camera sits halfway
    // between the shrunk bounds.
    if (low > high)
        return (low + high) * 0.5F;
    if (low > target)
        return low;
    if (target > high)
        return high;
    return target;
}
} // namespace

tessel::Vector2 CameraFollower::clampTarget(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                            const tessel::Vector2& upperRight) const
{
    // Bounds 0 to 1000 with a half view of 400 leave 400 to 600, so a target at 900 is clamped to
    // 600.
    const tessel::Vector2 low = lowerLeft + halfView;
    const tessel::Vector2 high = upperRight - halfView;
    return tessel::Vector2(clampAxis(target.x, low.x, high.x), clampAxis(target.y, low.y, high.y));
}

const tessel::Vector2& CameraFollower::follow(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                              const tessel::Vector2& upperRight, float delta)
{
    const tessel::Vector2 goal = clampTarget(target, lowerLeft, upperRight);
    const tessel::Vector2 offset = goal - position;
    const float distance = offset.length();
    const tessel::Vector2 move = offset * (APPROACH_RATE * delta);

    if (move.length() > distance)
        position = goal;
    else if (distance > PULL_DISTANCE + PULL_SLACK)
        position += offset - offset * (PULL_DISTANCE / distance);
    else
        position += move;
    return position;
}

const tessel::Vector2& CameraFollower::jumpTo(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                              const tessel::Vector2& upperRight)
{
    position = clampTarget(target, lowerLeft, upperRight);
    return position;
}
} // namespace Grimvale
