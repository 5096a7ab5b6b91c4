#pragma once

#include "scenes/CameraFollower.h"
#include "tessel/math/Vector2.h"

namespace tessel::scene
{
class Camera;
}

namespace Grimvale
{
class Level;

// The world camera of a level: follows a target (the leading runner, or where runners start)
// inside the level's bounds, as `CameraFollower` moves it.
class LevelCamera
{
public:
    explicit LevelCamera(const tessel::Vector2& halfView) : follower(halfView) {}

    // One frame of following.
    void follow(tessel::scene::Camera& camera, const tessel::Vector2& target, const Level* level,
                float delta);
    // Straight to where the camera settles on the target: the first frame shows the start, not a
    // glide in from the world's origin.
    void place(tessel::scene::Camera& camera, const tessel::Vector2& target, const Level* level);

    const tessel::Vector2& getPosition() const { return follower.getPosition(); }
    const tessel::Vector2& getHalfView() const { return follower.getHalfView(); }

private:
    CameraFollower follower;
};
} // namespace Grimvale
