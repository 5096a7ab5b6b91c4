/*
 * Drives its child animators from one shared timeline whose length is the sum of theirs, giving
 * each child the passed fraction of its own slot.
 */
#include "tessel/scene/Sequence.h"

#include <numeric>

namespace tessel::scene
{
namespace
{
float sumOfLengths(const std::vector<std::shared_ptr<Animator>>& animators)
{
    return std::accumulate(animators.begin(), animators.end(), 0.0F,
                           [](float sum, const auto& animator) { return sum + animator->getLength(); });
}
} // namespace

Sequence::Sequence(std::vector<std::shared_ptr<Animator>> children) : AnimatorGroup(0.0F, std::move(children))
{
    length = sumOfLengths(animators);
}

void Sequence::setProgress(float newProgress)
{
    Animator::setProgress(newProgress);
    const float elapsed = currentTime;
    float start = 0.0F;
    for (const auto& animator : animators)
    {
        const float childLength = animator->getLength();
        // With lengths 1 and 2 at time 1.5, the first gets 1 and the second 0.25. A child of zero
        // length always gets 1.
        if (childLength <= 0.0F || elapsed > start + childLength)
            animator->setProgress(1.0F);
        else if (start >= elapsed)
            animator->setProgress(0.0F);
        else
            animator->setProgress((elapsed - start) / childLength);
        start += childLength;
    }
}
} // namespace tessel::scene
