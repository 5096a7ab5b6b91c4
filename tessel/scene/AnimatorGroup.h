#pragma once

#include "tessel/scene/Animator.h"

#include <memory>
#include <vector>

namespace tessel::scene
{
// What Sequence and Parallel share: children started and reset together with the group.
class AnimatorGroup : public Animator
{
public:
    void start(const std::shared_ptr<Node>& node) override;
    void reset() override;

    const std::vector<std::shared_ptr<Animator>>& getAnimators() const { return animators; }

protected:
    AnimatorGroup(float animationLength, std::vector<std::shared_ptr<Animator>> children);

    std::vector<std::shared_ptr<Animator>> animators;
};
} // namespace tessel::scene
