#pragma once

#include "tessel/scene/AnimatorGroup.h"

namespace tessel::scene
{
// Plays its animators together; its length is the longest of theirs.
class Parallel : public AnimatorGroup
{
public:
    explicit Parallel(std::vector<std::shared_ptr<Animator>> children);

    void setProgress(float newProgress) override;
};
} // namespace tessel::scene
