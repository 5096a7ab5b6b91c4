#pragma once

#include <cstdint>

namespace tessel
{
// Four 8-bit channels in r, g, b, a order: the byte layout of a vertex colour.
struct Color
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    Color() = default;
    Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) : r(red), g(green), b(blue), a(alpha)
    {
    }

    bool operator==(const Color& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }

    static const Color WHITE;
    static const Color BLACK;
};

inline const Color Color::WHITE{255, 255, 255, 255};
inline const Color Color::BLACK{0, 0, 0, 255};
} // namespace tessel
