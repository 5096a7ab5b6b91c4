/*
 * Runs child animators side by side. The group's length is the longest child length, and each
 * child's progress comes from the group's current time measured against that child's own length.
 */
#include "tessel/scene/Parallel.h"

#include <algorithm>

namespace tessel::scene
{
namespace
{
float longestLength(const std::vector<std::shared_ptr<Animator>>& animators)
{
    float longest = 0.0F;
    for (const auto& animator : animators)
        longest = std::max(longest, animator->getLength());
    return longest;
}
} // namespace

Parallel::Parallel(std::vector<std::shared_ptr<Animator>> children) : AnimatorGroup(0.0F, std::move(children))
{
    length = longestLength(animators);
}

void Parallel::setProgress(float newProgress)
{
    Animator::setProgress(newProgress);
    for (const auto& animator : animators)
    {
        const float childLength = animator->getLength();
        // Example: children of length 2 and 4 at time 3 get progress 1 and 0.75; a child of length
        // zero always gets 1.
        if (childLength <= 0.0F || childLength < currentTime)
            animator->setProgress(1.0F);
        else
            animator->setProgress(currentTime / childLength);
    }
}
} // namespace tessel::scene
