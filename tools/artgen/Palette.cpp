/*
 * Colour arithmetic for the palette: each channel is worked in float, then clamped to 0..255 and
 * rounded back to a byte, so results never wrap.
 */
#include "Palette.h"

#include <algorithm>

namespace artgen
{
namespace
{
uint8_t clampByte(float v)
{
    // Adding 0.5 before truncating rounds to nearest: 127.6 becomes 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}
} // namespace

Rgba Palette::mix(Rgba a, Rgba b, float t)
{
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t), clampByte(a.a + (b.a - a.a) * t)};
}

Rgba Palette::scale(Rgba c, float f)
{
    // Alpha is left as it is.
    return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f), c.a};
}

Rgba Palette::desaturate(Rgba c, float amount)
{
    float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // The grey's blue is raised by 5%, giving a slightly cold grey.
    Rgba g{clampByte(grey), clampByte(grey), clampByte(grey * 1.05f), c.a};
    return mix(c, g, amount);
}
} // namespace artgen
