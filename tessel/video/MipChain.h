#pragma once

#include <cstdint>
#include <functional>

namespace tessel::video
{
// Makes the mip levels below a picture: each level is resampled from the one before it (triangle
// filter, clamped edges, alpha in channel 3) down to 1 x 1, and handed to `writeLevel` with its
// number (1 upwards), size and RGBA pixels. Returns the number of levels including level 0.
uint32_t buildMipChain(const uint8_t* pixels, uint32_t width, uint32_t height,
                       const std::function<void(uint32_t level, uint32_t levelWidth, uint32_t levelHeight,
                                                const uint8_t* levelPixels)>& writeLevel);
} // namespace tessel::video
