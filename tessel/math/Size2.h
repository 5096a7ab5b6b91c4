/*
 * Width and height pair with exact float equality; both default to zero, which Camera reads as no
 * design size.
 */
#pragma once

namespace tessel
{
struct Size2
{
    float width = 0.0F;
    float height = 0.0F;

    Size2() = default;
    Size2(float initWidth, float initHeight) : width(initWidth), height(initHeight) {}

    bool operator==(const Size2& other) const { return width == other.width && height == other.height; }
    bool operator!=(const Size2& other) const { return !(*this == other); }
};
} // namespace tessel
