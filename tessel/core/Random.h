#pragma once

#include <cstdint>

namespace tessel
{
// One process-wide MT19937, seeded once from the random device unless seedRandom is called.
void seedRandom(uint32_t seed);

// A value in [min, max).
float randomFloat(float min, float max);

// A uniform value in [0, n), without modulo bias; 0 when n is 0.
uint32_t randomInt(uint32_t n);
} // namespace tessel
