#include "scenes/LevelCamera.h"

#include "entities/Level.h"
#include "tessel/scene/Camera.h"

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
} // namespace

void LevelCamera::follow(tessel::scene::Camera& camera, const tessel::Vector2& target, const Level* level,
                         float delta)
{
    const Bounds bounds = boundsOf(level);
    camera.setPosition(follower.follow(target, bounds.lowerLeft, bounds.upperRight, delta));
}

void LevelCamera::place(tessel::scene::Camera& camera, const tessel::Vector2& target, const Level* level)
{
    const Bounds bounds = boundsOf(level);
    camera.setPosition(follower.jumpTo(target, bounds.lowerLeft, bounds.upperRight));
}
} // namespace Grimvale
