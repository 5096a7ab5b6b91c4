/*
 * Window and renderer choices for a run; driver holds one of the DRIVER_ numbers above,
 * DRIVER_EMPTY by default.
 */
#pragma once

#include "tessel/math/Size2.h"

#include <cstdint>
#include <string>

namespace tessel
{
// Renderer drivers.
constexpr int32_t DRIVER_EMPTY = 0;
constexpr int32_t DRIVER_OPENGL = 1;
constexpr int32_t DRIVER_D3D11 = 2;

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
