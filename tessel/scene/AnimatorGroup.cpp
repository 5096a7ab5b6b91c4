/*
 * Makes start and reset reach each child; every child starts with the group's node and registers
 * its own update callback, so children advance apart from the group's timing.
 */
#include "tessel/scene/AnimatorGroup.h"

namespace tessel::scene
{
AnimatorGroup::AnimatorGroup(float animationLength, std::vector<std::shared_ptr<Animator>> children)
    : Animator(animationLength), animators(std::move(children))
{
}

void AnimatorGroup::start(const std::shared_ptr<Node>& node)
{
    if (running)
        return; // a running animator keeps its start and target
    Animator::start(node);
    for (const auto& animator : animators)
        animator->start(node);
}

void AnimatorGroup::reset()
{
    Animator::reset();
    for (const auto& animator : animators)
        animator->reset();
}
} // namespace tessel::scene
