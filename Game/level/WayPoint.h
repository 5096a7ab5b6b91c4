#pragma once

#include "tessel/math/Vector2.h"

#include <cstdint>

namespace Grimvale
{
// A numbered point of the level; kept for the level editor's sake, no behaviour reads it.
class WayPoint
{
public:
    WayPoint(const tessel::Vector2& initPosition, uint32_t initOrder)
        : position(initPosition), order(initOrder)
    {
    }
    virtual ~WayPoint() = default;

    tessel::Vector2 position; // pixels
    uint32_t order = 0;
};
} // namespace Grimvale
