#pragma once

#include <cstdint>
#include <random>

namespace tessel
{
// One MT19937 sequence of random numbers. The process-wide one (processRandom) serves whatever
// only looks random; a simulation that must run the same on several machines keeps its own,
// seeded alike everywhere, so that the draws of pictures and particles cannot shift it.
class RandomStream
{
public:
    explicit RandomStream(uint32_t seed) : generator(seed) {}

    void seed(uint32_t seed) { generator.seed(seed); }
    // A value in [min, max).
    float nextFloat(float min, float max);
    // A uniform value in [0, n), without modulo bias; 0 when n is 0.
    uint32_t nextInt(uint32_t n);

private:
    std::mt19937 generator;
};

// The process-wide sequence, seeded once from the random device unless seedRandom is called.
RandomStream& processRandom();
} // namespace tessel
