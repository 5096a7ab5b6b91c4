#pragma once

#include "Canvas.h"

#include <cstdint>

namespace artgen
{
// Irregular fitted stones (a jittered Voronoi pattern) painted over the opaque pixels of a canvas.
// Each stone is lit on its top-left rim and shaded on its bottom-right rim, so walls read as built, not flat.
class Masonry
{
public:
    struct Style
    {
        const Rgba* ramp;      // five tones, dark to light: mortar, shade, two faces, highlight
        int cellSize = 7;      // average stone size in logical pixels
        float speckle = 0.12f; // fraction of pixels that get a grain of a neighbouring tone
        bool rimLight = true;
    };

    static void paint(Canvas& canvas, const Style& style, uint32_t seed);
};
} // namespace artgen
