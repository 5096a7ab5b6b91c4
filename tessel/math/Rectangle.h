#pragma once

namespace tessel
{
// (x, y) is the corner with the smallest coordinates.
struct Rectangle
{
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    Rectangle() = default;
    Rectangle(float initX, float initY, float initWidth, float initHeight)
        : x(initX), y(initY), width(initWidth), height(initHeight)
    {
    }
};
} // namespace tessel
