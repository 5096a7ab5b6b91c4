#pragma once

#include <cstdint>

namespace tessel
{
// Renderer drivers: the base renderer, which records state and draws nothing, and the two
// native back ends.
constexpr int32_t DRIVER_EMPTY = 0;
constexpr int32_t DRIVER_OPENGL = 1;
constexpr int32_t DRIVER_D3D11 = 2;
} // namespace tessel
