#pragma once

#include "tessel/math/Vector3.h"
#include "tessel/math/Vector4.h"

namespace tessel
{
// Column-major: element (row r, column c) is m[c * 4 + r]; translation lives in m[12..14].
struct Matrix4
{
    float m[16] = {};

    static const Matrix4 IDENTITY;

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    bool operator==(const Matrix4& other) const;
    bool operator!=(const Matrix4& other) const { return !(*this == other); }
    Matrix4 operator*(const Matrix4& other) const { return multiply(*this, other); }

    static Matrix4 multiply(const Matrix4& a, const Matrix4& b);
    static Matrix4 createTranslation(float x, float y, float z);
    static Matrix4 createScale(float x, float y, float z);
    static Matrix4 createRotation(const Vector3& axis, float angle);
    static Matrix4 createOrthographicOffCenter(float left, float right, float bottom, float top,
                                               float zNearPlane, float zFarPlane);

    // Leaves the destination untouched and returns false when the matrix is singular.
    bool invert(Matrix4& destination) const;
    void multiplyScalar(float scalar);
    Vector4 transformPoint(const Vector3& point) const;
};
} // namespace tessel
