#pragma once

#include "tessel/scene/Animator.h"

namespace tessel::scene
{
// Animates a node's opacity to (or, relative, by) a given value; the node clamps to 0 ... 1.
class Fade : public Animator
{
public:
    Fade(float animationLength, float targetOrOffset, bool isRelative);

    void start(const std::shared_ptr<Node>& node) override;
    void setProgress(float newProgress) override;

private:
    float opacity = 0.0F;
    float startOpacity = 0.0F;
    float targetOpacity = 0.0F;
    float difference = 0.0F;
    bool relative = false;
};
} // namespace tessel::scene
