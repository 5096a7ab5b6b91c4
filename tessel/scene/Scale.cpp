/*
 * Animates a node's scale linearly, from the scale captured at start to either a fixed target or
 * the start plus an offset, writing start + difference × progress.
 */
#include "tessel/scene/Scale.h"

#include "tessel/scene/Node.h"

namespace tessel::scene
{
Scale::Scale(float animationLength, const Vector2& targetOrOffset, bool isRelative)
    : Animator(animationLength), scale(targetOrOffset), relative(isRelative)
{
}

void Scale::start(const std::shared_ptr<Node>& node)
{
    if (running)
        return; // a running animator keeps its start and target
    Animator::start(node);
    if (!node)
        return;
    startScale = node->getScale();
    targetScale = relative ? startScale + scale : scale;
    difference = targetScale - startScale;
}

void Scale::setProgress(float newProgress)
{
    Animator::setProgress(newProgress);
    // The node is held weakly; once it is gone, progress still advances but nothing is written.
    if (const auto node = targetNode.lock())
        node->setScale(startScale + difference * progress);
}
} // namespace tessel::scene
