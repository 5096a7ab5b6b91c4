/*
 * Three-component float vector with exact equality, used as a rotation axis and as the point
 * transformPoint reads.
 */
#pragma once

namespace tessel
{
struct Vector3
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;

    Vector3() = default;
    Vector3(float initX, float initY, float initZ) : x(initX), y(initY), z(initZ) {}

    bool operator==(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }
};
} // namespace tessel
