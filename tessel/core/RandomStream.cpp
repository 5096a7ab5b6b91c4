#include "tessel/core/RandomStream.h"

#include <cmath>

namespace tessel
{
float RandomStream::nextFloat(float min, float max)
{
    const uint32_t r = generator();
    const float value = static_cast<float>(r) * (1.0F / 4294967296.0F) * (max - min) + min;
    // Large draws round up to `max` in float; the range is half-open.
    if (value >= max && max > min)
        return std::nextafter(max, min);
    return value;
}

uint32_t RandomStream::nextInt(uint32_t n)
{
    if (n == 0)
        return 0;
    // Values in the incomplete top range would favour small results: draw again.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % n + 1) % n;
    uint32_t r = generator();
    while (r > limit)
        r = generator();
    return r % n;
}

RandomStream& processRandom()
{
    static RandomStream instance{std::random_device{}()};
    return instance;
}
} // namespace tessel
