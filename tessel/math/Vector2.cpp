#include "tessel/math/Vector2.h"

#include "tessel/math/MathConstants.h"

#include <cmath>

namespace tessel
{
float Vector2::length() const
{
    return std::sqrt(x * x + y * y);
}

void Vector2::normalize()
{
    const float n = x * x + y * y;
    if (n == 1.0F)
        return; // already unit length: keep it bit for bit

    const auto l = static_cast<float>(std::sqrt(static_cast<double>(n)));
    if (l < NEAR_ZERO)
        return; // a zero vector stays zero

    const float inverse = 1.0F / l;
    x *= inverse;
    y *= inverse;
}
} // namespace tessel
