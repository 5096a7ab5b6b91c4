/*
 * Fades a node's opacity: start records the node's opacity and the difference to the target, and
 * each setProgress sets start plus difference times progress.
 */
#include "tessel/scene/Fade.h"

#include "tessel/scene/Node.h"

namespace tessel::scene
{
Fade::Fade(float animationLength, float targetOrOffset, bool isRelative)
    : Animator(animationLength), opacity(targetOrOffset), relative(isRelative)
{
}

void Fade::start(const std::shared_ptr<Node>& node)
{
    if (running)
        return; // a running animator keeps its start and target
    Animator::start(node);
    if (!node)
        return;
    startOpacity = node->getOpacity();
    // Relative example: start 0.2 with offset 0.5 gives target 0.7 and difference 0.5, so progress
    // 0.5 sets 0.45.
    targetOpacity = relative ? opacity + startOpacity : opacity;
    difference = targetOpacity - startOpacity;
}

void Fade::setProgress(float newProgress)
{
    Animator::setProgress(newProgress);
    if (const auto node = targetNode.lock())
        node->setOpacity(startOpacity + difference * progress);
}
} // namespace tessel::scene
