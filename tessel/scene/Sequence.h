#pragma once

#include "tessel/scene/AnimatorGroup.h"

namespace tessel::scene
{
// Plays its animators one after the other; its length is the sum of theirs.
class Sequence : public AnimatorGroup
{
public:
    explicit Sequence(std::vector<std::shared_ptr<Animator>> children);

    void setProgress(float newProgress) override;
};
} // namespace tessel::scene
