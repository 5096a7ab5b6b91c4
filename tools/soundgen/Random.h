#pragma once

#include <cstdint>

namespace soundgen
{
// A small seeded generator (xorshift32): every sound draws from its own fixed seed, so the files
// come out identical on every build and every machine.
class Random
{
public:
    explicit Random(uint32_t seed) : state(seed ? seed : 0x9e3779b9U) {}

    uint32_t nextBits()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [-1, 1).
    float bipolar() { return static_cast<float>(nextBits() >> 8) / static_cast<float>(1U << 23) - 1.0F; }
    // Uniform in [low, high).
    double between(double low, double high)
    {
        return low + (high - low) * static_cast<double>(nextBits() >> 8) / static_cast<double>(1U << 24);
    }

private:
    uint32_t state;
};
} // namespace soundgen
