#pragma once

#include "tessel/math/Vector2.h"

#include <cstdint>

namespace Grimvale
{
// What a body rests against after a step, gathered from the normals of the solid things it touched.
struct Footing
{
    bool grounded = false;   // something below holds it up
    bool hitCeiling = false; // something above stopped it
    // The way the last wall touched pushes: -1 leftwards, 1 rightwards, 0 with no wall.
    int8_t wallSide = 0;

    // Counts one solid touch; `normal` points from the thing touched towards the body.
    void touch(const tessel::Vector2& normal);
};
} // namespace Grimvale
