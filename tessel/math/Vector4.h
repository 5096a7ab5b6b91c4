/*
 * Four floats, as returned by Matrix4::transformPoint, with w the homogeneous divisor.
 */
#pragma once

namespace tessel
{
struct Vector4
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 0.0F;

    Vector4() = default;
    Vector4(float initX, float initY, float initZ, float initW) : x(initX), y(initY), z(initZ), w(initW) {}
};
} // namespace tessel
