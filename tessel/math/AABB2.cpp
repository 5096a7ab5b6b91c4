/*
 * Keeps a 2D axis-aligned box as min and max corners that grows to take in each inserted point,
 * with edges inclusive.
 */
#include "tessel/math/AABB2.h"

#include <algorithm>
#include <limits>

namespace tessel
{
void AABB2::reset()
{
    // Inverted so the first insertPoint sets both corners to that point. Until then no point is
    // contained.
    constexpr float largest = std::numeric_limits<float>::max();
    min = Vector2(largest, largest);
    max = Vector2(-largest, -largest);
}

void AABB2::insertPoint(const Vector2& point)
{
    min.x = std::min(min.x, point.x);
    min.y = std::min(min.y, point.y);
    max.x = std::max(max.x, point.x);
    max.y = std::max(max.y, point.y);
}

bool AABB2::containsPoint(const Vector2& point) const
{
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y;
}
} // namespace tessel
