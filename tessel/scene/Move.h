#pragma once

#include "tessel/math/Vector2.h"
#include "tessel/scene/Animator.h"

namespace tessel::scene
{
// Animates a node's position to (or, relative, by) a given point.
class Move : public Animator
{
public:
    Move(float animationLength, const Vector2& targetOrOffset, bool isRelative);

    void start(const std::shared_ptr<Node>& node) override;
    void setProgress(float newProgress) override;

private:
    Vector2 position;
    Vector2 startPosition;
    Vector2 targetPosition;
    Vector2 difference;
    bool relative = false;
};
} // namespace tessel::scene
