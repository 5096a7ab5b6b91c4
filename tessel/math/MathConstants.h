#pragma once

namespace tessel
{
// Magnitudes at or below this are treated as zero (lengths, determinants, shape tests).
constexpr float NEAR_ZERO = 2e-37F;
constexpr float TAU = 6.2831855F;
constexpr float PI = 3.14159265F;
} // namespace tessel
