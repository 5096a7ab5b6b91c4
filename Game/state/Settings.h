#pragma once

#include <cstdint>

namespace Grimvale
{
// What the player can set: the two volumes in percent (0 ... 100, steps of 10), full screen and
// vsync. The defaults are what a first start shows.
struct Settings
{
    static constexpr int32_t MAX_VOLUME = 100;
    static constexpr int32_t VOLUME_STEP = 10;

    int32_t musicVolume = 100;
    int32_t effectsVolume = 100;
    bool fullscreen = false;
    bool vsync = true;

    // A volume in range and on a step (the nearest one).
    static int32_t clampVolume(double percent);

    bool operator==(const Settings& other) const
    {
        return musicVolume == other.musicVolume && effectsVolume == other.effectsVolume &&
               fullscreen == other.fullscreen && vsync == other.vsync;
    }
    bool operator!=(const Settings& other) const { return !(*this == other); }
};
} // namespace Grimvale
