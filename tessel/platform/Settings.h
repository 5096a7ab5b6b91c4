#pragma once

#include "tessel/math/Size2.h"
#include "tessel/video/Drivers.h"

#include <cstdint>
#include <string>

namespace tessel
{
// What the game asks of the window and renderer the platform makes; the engine fills in the
// driver.
struct Settings
{
    int32_t driver = DRIVER_EMPTY;
    Size2 size;
    bool resizable = false;
    bool fullscreen = false;
    float targetFPS = 60.0F;
    std::string title = "tessel";
};
} // namespace tessel
