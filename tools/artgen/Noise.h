#pragma once

#include <cstdint>

namespace artgen
{
// Deterministic random numbers and value noise, so every run paints the same pixels.
class Noise
{
public:
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u), seed(seed) {}

    uint32_t next();
    // Uniform in [0, 1).
    float uniform();
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int rangeInt(int lo, int hiInclusive);
    bool chance(float p) { return uniform() < p; }

    // Hash of a lattice point in [0, 1), independent of the sequence above.
    float lattice(int x, int y) const;
    // Smooth value noise in [0, 1).
    float value(float x, float y) const;
    // A few octaves of value noise in [0, 1).
    float fractal(float x, float y, int octaves) const;

private:
    uint64_t state;
    uint32_t seed;
};
} // namespace artgen
