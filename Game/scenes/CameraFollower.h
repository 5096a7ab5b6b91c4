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

    // halfView: half the visible area in scene units.
    explicit CameraFollower(const tessel::Vector2& viewHalfSize) : halfView(viewHalfSize) {}

    // Where the camera may look to show the target without leaving the bounds.
    tessel::Vector2 clampTarget(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                const tessel::Vector2& upperRight) const;
    // One frame of following; returns the new camera position.
    const tessel::Vector2& follow(const tessel::Vector2& target, const tessel::Vector2& lowerLeft,
                                  const tessel::Vector2& upperRight, float delta);

    const tessel::Vector2& getPosition() const { return position; }
    void setPosition(const tessel::Vector2& newPosition) { position = newPosition; }

private:
    tessel::Vector2 halfView;
    tessel::Vector2 position;
};
} // namespace Grimvale
