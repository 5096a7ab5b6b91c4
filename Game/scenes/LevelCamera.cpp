/*
 * Aims the world camera each frame: it maps the level's floors once per level, keeps the target
 * inside the level's bounds through CameraFollower, works out how far to look down, lowers the
 * goal by that and hands it back to the follower. follow glides both the look down and the camera,
 * while place sets both at once. lookDown carries over between calls, so follow eases it from
 * wherever the last frame left it.
 */
#include "scenes/LevelCamera.h"

#include "entities/Direction.h"
#include "entities/Level.h"
#include "tessel/scene/Camera.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
// The level's bounds, lower left and upper right; nothing to keep inside without a level.
struct Bounds
{
    tessel::Vector2 lowerLeft;
    tessel::Vector2 upperRight;
};

Bounds boundsOf(const Level* level)
{
    if (!level)
        return {};
    const LevelBounds& bounds = level->getBounds();
    return {tessel::Vector2(bounds.left, bounds.bottom), tessel::Vector2(bounds.right, bounds.top)};
}

float approach(float value, float goal, float maxChange)
{
    // Moves at most maxChange and never past the goal: approach(0, 100, 20) gives 20, and
    // approach(90, 100, 20) gives 100.
    return value + std::clamp(goal - value, -maxChange, maxChange);
}
} // namespace

void LevelCamera::follow(tessel::scene::Camera& camera, const tessel::Vector2& target, int32_t lookDirection,
                         const Level* level, float delta)
{
    mapFloors(level);
    const Bounds bounds = boundsOf(level);
    const tessel::Vector2 goal = follower.clampTarget(target, bounds.lowerLeft, bounds.upperRight);
    // The look down changes by at most LOOK_DOWN_SPEED * delta, 20 units in a frame of 1/60 s.
    lookDown = approach(lookDown, neededLookDown(goal, target, lookDirection), LOOK_DOWN_SPEED * delta);
    camera.setPosition(follower.follow(aim(goal), bounds.lowerLeft, bounds.upperRight, delta));
}

void LevelCamera::place(tessel::scene::Camera& camera, const tessel::Vector2& target, int32_t lookDirection,
                        const Level* level)
{
    mapFloors(level);
    const Bounds bounds = boundsOf(level);
    const tessel::Vector2 goal = follower.clampTarget(target, bounds.lowerLeft, bounds.upperRight);
    lookDown = neededLookDown(goal, target, lookDirection);
    camera.setPosition(follower.jumpTo(aim(goal), bounds.lowerLeft, bounds.upperRight));
}

void LevelCamera::mapFloors(const Level* level)
{
    // The map is built again only when the level pointer changes.
    if (level == mappedLevel)
        return;
    mappedLevel = level;
    floors = level ? FloorMap(*level) : FloorMap();
}

float LevelCamera::neededLookDown(const tessel::Vector2& goal, const tessel::Vector2& target,
                                  int32_t lookDirection) const
{
    if (!mappedLevel)
        return 0.0F;
    const float halfHeight = follower.getHalfView().y;
    const float reach = lookDirection == DIRECTION_LEFT ? -LOOK_AHEAD : LOOK_AHEAD;
    const float floor = floors.lowestFloorAlong(target, reach);
    // The camera centre at which the floor's top, less FLOOR_SHOWN, sits on the view's bottom
    // edge.
    const float highestShowingFloor = floor - FLOOR_SHOWN + halfHeight;
    const float lowestShowingRunner = target.y + HEAD_ROOM - halfHeight;
    // With halfHeight 360, target.y 1000, floor 400 and goal.y 1000: the floor needs a centre at
    // 720 and the runner allows 880, so the look down is 1000 - 880 = 120, stopping with the
    // runner 240 under the top edge.
    return std::max(0.0F, goal.y - std::max(highestShowingFloor, lowestShowingRunner));
}

tessel::Vector2 LevelCamera::aim(const tessel::Vector2& goal) const
{
    // Without a look down the goal is passed on untouched, so the camera moves exactly as before.
    if (lookDown <= 0.0F)
        return goal;
    return tessel::Vector2(goal.x, goal.y - lookDown);
}
} // namespace Grimvale
