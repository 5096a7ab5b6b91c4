#pragma once

#include "tessel/math/Vector2.h"

namespace tessel
{
// Axis-aligned box; empty while min exceeds max on either axis.
struct AABB2
{
    Vector2 min;
    Vector2 max;

    AABB2() { reset(); }
    AABB2(const Vector2& initMin, const Vector2& initMax) : min(initMin), max(initMax) {}

    void reset();
    bool isEmpty() const { return min.x > max.x || min.y > max.y; }
    void insertPoint(const Vector2& point);
    bool containsPoint(const Vector2& point) const;
};
} // namespace tessel
