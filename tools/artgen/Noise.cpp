/*
 * Noise keeps two independent sources: next, uniform and rangeInt advance the stored state, while
 * lattice hashes integer points with the seed alone. Value and fractal build on lattice, so they
 * never disturb the sequence.
 */
#include "Noise.h"

#include <cmath>

namespace artgen
{
uint32_t Noise::next()
{
    // splitmix64: small, fast and good enough for painting.
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Noise::uniform()
{
    // Keeps the top 24 bits and scales them by 2^-24, so the largest result is 16777215/16777216,
    // below 1.
    return (next() >> 8) * (1.0f / 16777216.0f);
}

int Noise::rangeInt(int lo, int hiInclusive)
{
    // An empty or reversed range returns lo without advancing the state.
    if (hiInclusive <= lo)
        return lo;
    // For (3, 5) the span is 3, giving 3 + next() % 3.
    return lo + static_cast<int>(next() % static_cast<uint32_t>(hiInclusive - lo + 1));
}

float Noise::lattice(int x, int y) const
{
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h >> 8) * (1.0f / 16777216.0f);
}

float Noise::value(float x, float y) const
{
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    // Smoothstep 3f²−2f³ flattens the slope at lattice points; fx = 0.5 gives 0.5.
    float sx = fx * fx * (3 - 2 * fx);
    float sy = fy * fy * (3 - 2 * fy);
    float top = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * sx;
    float bottom = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float Noise::fractal(float x, float y, int octaves) const
{
    float sum = 0;
    float amplitude = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i)
    {
        sum += value(x, y) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    // Dividing by the summed amplitudes keeps the result within value's range; for two octaves the
    // sum is 0.75.
    return sum / total;
}
} // namespace artgen
