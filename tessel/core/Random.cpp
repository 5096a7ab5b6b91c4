/*
 * Forwards seeding and every draw to the one process-wide RandomStream, so all callers share a
 * single sequence.
 */
#include "tessel/core/Random.h"

#include "tessel/core/RandomStream.h"

namespace tessel
{
void seedRandom(uint32_t seed)
{
    processRandom().seed(seed);
}

float randomFloat(float min, float max)
{
    return processRandom().nextFloat(min, max);
}

uint32_t randomInt(uint32_t n)
{
    return processRandom().nextInt(n);
}
} // namespace tessel
