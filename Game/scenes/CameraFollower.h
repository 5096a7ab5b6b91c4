#pragma once

#include "tessel/math/Vector2.h"

namespace Grimvale
{
// Moves the world camera after a target: kept inside the level's bounds (centred on an axis where
// the level is smaller than the view), never more than PULL_DISTANCE behind, and otherwise
// closing the gap at APPROACH_RATE of it per second.
class CameraFollower
{
public:
    static constexpr float PULL_DISTANCE = 200.0F;
    static constexpr float APPROACH_RATE = 2.0F;
    // A pull leaves the camera at PULL_DISTANCE give or take a rounding step; within this slack it
    // counts as pulled and approaches, instead of being pulled again to the same place every frame.
    static constexpr float PULL_SLACK = 0.01F;

    // halfView: half the visible area in scene units.
    explicit CameraFollower(const tessel::Vector2& viewHalfSize) : halfView(viewHalfSize) {}

    // Where the camera may look to show the target without leaving the bounds.
    tessel::Vector2 clampTarget(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                const tessel::Vector2& upperRight) const;
    // One frame of following; returns the new camera position.
    const tessel::Vector2& follow(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                  const tessel::Vector2& upperRight, float delta);

    // Puts the camera where it would settle on the target, with nothing to catch up.
    const tessel::Vector2& jumpTo(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                  const tessel::Vector2& upperRight);

    const tessel::Vector2& getPosition() const { return position; }
    const tessel::Vector2& getHalfView() const { return halfView; }
    void setPosition(const tessel::Vector2& newPosition) { position = newPosition; }

private:
    tessel::Vector2 halfView;
    tessel::Vector2 position;
};
} // namespace Grimvale
