#pragma once

#include "scenes/CameraFollower.h"
#include "scenes/FloorMap.h"
#include "tessel/math/Vector2.h"

#include <cstdint>

namespace tessel::scene
{
class Camera;
}

namespace Grimvale
{
class Level;

// The world camera of a level: follows a target (the leading runner, or where runners start)
// inside the level's bounds, as `CameraFollower` moves it. Where following the runner would leave
// the floor under it or just ahead of it (the bottom of a pit, its spikes) below the view, the
// camera looks down, gradually, far enough to show that floor, keeping the runner in view; it
// looks straight again as gradually once the floor would show anyway. It only ever moves the view:
// nothing in the level reads the camera's height.
class LevelCamera
{
public:
    // How far ahead of the runner, along its way, a drop is looked for.
    static constexpr float LOOK_AHEAD = 640.0F;
    // How much of what lies under a floor's top the view shows with it (the height of a spike).
    static constexpr float FLOOR_SHOWN = 40.0F;
    // The runner stays at least this far under the view's top edge while the camera looks down.
    static constexpr float HEAD_ROOM = 240.0F;
    // How fast the look down grows or fades, scene units per second.
    static constexpr float LOOK_DOWN_SPEED = 1200.0F;

    explicit LevelCamera(const tessel::Vector2& halfView) : follower(halfView) {}

    // One frame of following; lookDirection is the way the target faces (DIRECTION_LEFT or
    // DIRECTION_RIGHT).
    void follow(tessel::scene::Camera& camera, const tessel::Vector2& target, int32_t lookDirection,
                const Level* level, float delta);
    // Straight to where the camera settles on the target: the first frame shows the start, not a
    // glide in from the world's origin.
    void place(tessel::scene::Camera& camera, const tessel::Vector2& target, int32_t lookDirection,
               const Level* level);

    const tessel::Vector2& getPosition() const { return follower.getPosition(); }
    const tessel::Vector2& getHalfView() const { return follower.getHalfView(); }
    // How far below the followed target the camera aims now, scene units.
    float getLookDown() const { return lookDown; }

private:
    // Builds the floors of a level the camera has not seen yet.
    void mapFloors(const Level* level);
    // How far below `goal` (the target kept inside the bounds) the camera must aim to show the
    // floor under and ahead of the target; 0 when the goal shows it already.
    float neededLookDown(const tessel::Vector2& goal, const tessel::Vector2& target,
                         int32_t lookDirection) const;
    // The goal of this frame: the target inside the bounds, lowered by the look down.
    tessel::Vector2 aim(const tessel::Vector2& goal) const;

    CameraFollower follower;
    FloorMap floors;
    const Level* mappedLevel = nullptr;
    float lookDown = 0.0F;
};
} // namespace Grimvale
