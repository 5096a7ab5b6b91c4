#pragma once

#include <cstdint>

namespace Grimvale
{
// The way a runner, enemy or arrow faces and moves: left or right.
constexpr int32_t DIRECTION_LEFT = 0;
constexpr int32_t DIRECTION_RIGHT = 2;
} // namespace Grimvale
