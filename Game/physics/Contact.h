#pragma once

#include "tessel/math/Vector2.h"

#include <memory>

namespace Grimvale
{
class Body;

// One touch found during the last step, kept on the body that touched.
struct Contact
{
    std::shared_ptr<Body> body;
    std::shared_ptr<Body> other;
    // From `other` towards `body`; (0, 0) for a box and a circle and for boxes on a diagonal.
    tessel::Vector2 normal;
    // `body`'s mass times its speed towards `other` when the contact was found.
    float contactSpeed = 0.0F;
};
} // namespace Grimvale
