#pragma once

#include "tessel/math/Vector2.h"
#include "tessel/scene/Animator.h"

namespace tessel::scene
{
// Animates a node's scale to (or, relative, by) a given scale.
class Scale : public Animator
{
public:
    Scale(float animationLength, const Vector2& targetOrOffset, bool isRelative);

    void start(const std::shared_ptr<Node>& node) override;
    void setProgress(float newProgress) override;

private:
    Vector2 scale;
    Vector2 startScale;
    Vector2 targetScale;
    Vector2 difference;
    bool relative = false;
};
} // namespace tessel::scene
