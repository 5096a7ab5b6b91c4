/*
 * Builds a full mip chain by repeatedly halving an RGBA picture with stb's resizer. Each new level
 * goes to the callback, then becomes the source of the next level.
 */
#include "tessel/video/MipChain.h"

#include <stb/stb_image_resize.h>

#include <utility>
#include <vector>

namespace tessel::video
{
uint32_t buildMipChain(const uint8_t* pixels, uint32_t width, uint32_t height,
                       const std::function<void(uint32_t level, uint32_t levelWidth, uint32_t levelHeight,
                                                const uint8_t* levelPixels)>& writeLevel)
{
    // Alternates between two scratch blocks: the level just made is the source of the next.
    std::vector<uint8_t> previous(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    std::vector<uint8_t> next;
    uint32_t levels = 1;
    uint32_t w = width;
    uint32_t h = height;
    while (w > 1 || h > 1)
    {
        // Each side halves, rounding down, but never goes below 1. A 5 x 2 picture gives 2 x 1,
        // then 1 x 1, so three levels in all.
        const uint32_t nextW = w / 2 ? w / 2 : 1;
        const uint32_t nextH = h / 2 ? h / 2 : 1;
        next.resize(static_cast<std::size_t>(nextW) * nextH * 4);
        stbir_resize_uint8_generic(previous.data(), static_cast<int>(w), static_cast<int>(h),
                                   static_cast<int>(w * 4), next.data(), static_cast<int>(nextW),
                                   static_cast<int>(nextH), static_cast<int>(nextW * 4), 4, 3, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
        // The callback must copy any pixels it keeps, because this buffer is swapped and
        // overwritten by later passes.
        writeLevel(levels, nextW, nextH, next.data());
        ++levels;
        std::swap(previous, next);
        w = nextW;
        h = nextH;
    }
    return levels;
}
} // namespace tessel::video
