/*
 * Turns any percent into a volume from 0 to 100 on a step of 10, so 45 gives 50; a non-finite
 * input gives full volume.
 */
#include "state/Settings.h"

#include <algorithm>
#include <cmath>

namespace Grimvale
{
int32_t Settings::clampVolume(double percent)
{
    if (!std::isfinite(percent))
        return MAX_VOLUME;
    const double clamped = std::clamp(percent, 0.0, static_cast<double>(MAX_VOLUME));
    return static_cast<int32_t>(std::lround(clamped / VOLUME_STEP)) * VOLUME_STEP;
}
} // namespace Grimvale
