/*
 * Moves a node: start records its position and the difference to the target, and each setProgress
 * sets start plus difference times progress.
 */
#include "tessel/scene/Move.h"

#include "tessel/scene/Node.h"

namespace tessel::scene
{
Move::Move(float animationLength, const Vector2& targetOrOffset, bool isRelative)
    : Animator(animationLength), position(targetOrOffset), relative(isRelative)
{
}

void Move::start(const std::shared_ptr<Node>& node)
{
    if (running)
        return; // a running animator keeps its start and target
    Animator::start(node);
    if (!node)
        return;
    startPosition = node->getPosition();
    // Relative example: start (10, 0) with offset (4, 2) gives target (14, 2), and progress 0.25
    // then sets (11, 0.5).
    targetPosition = relative ? startPosition + position : position;
    difference = targetPosition - startPosition;
}

void Move::setProgress(float newProgress)
{
    Animator::setProgress(newProgress);
    if (const auto node = targetNode.lock())
        node->setPosition(startPosition + difference * progress);
}
} // namespace tessel::scene
