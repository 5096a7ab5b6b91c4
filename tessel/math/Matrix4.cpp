/*
 * Implements the column-major 4x4 matrix: exact comparison, product, builders for translation,
 * scale, axis-angle rotation and off-centre orthographic projection, a cofactor inverse and point
 * transform. Builders start from IDENTITY or a zeroed matrix, so elements they do not write keep 0
 * or their identity value. A product applies its right operand to a point first.
 */
#include "tessel/math/Matrix4.h"

#include "tessel/core/Assert.h"
#include "tessel/math/MathConstants.h"

#include <cmath>

namespace tessel
{
namespace
{
// Relies on m starting all zero, so only the four diagonal elements need setting.
Matrix4 makeIdentity()
{
    Matrix4 identity;
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0F;
    return identity;
}
} // namespace

const Matrix4 Matrix4::IDENTITY = makeIdentity();

bool Matrix4::operator==(const Matrix4& other) const
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != other.m[i])
            return false;
    return true;
}

// Result (row, column) is a's row dotted with b's column, a's row read at stride 4; so
// transformPoint of a * b applies b first, then a.
Matrix4 Matrix4::multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 result;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0F;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            result.m[column * 4 + row] = sum;
        }
    return result;
}

// The offsets go in the fourth column, which transformPoint adds to every point; e.g. (5, 0, 0)
// moves (1, 2, 3) to (6, 2, 3).
Matrix4 Matrix4::createTranslation(float x, float y, float z)
{
    Matrix4 result = IDENTITY;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Matrix4 Matrix4::createScale(float x, float y, float z)
{
    Matrix4 result = IDENTITY;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

// Angle in radians, turning by the right-hand rule about the axis; e.g. axis +z at a quarter turn
// sends +x to +y.
Matrix4 Matrix4::createRotation(const Vector3& axis, float angle)
{
    float x = axis.x;
    float y = axis.y;
    float z = axis.z;
    const float n = x * x + y * y + z * z;
    // Normalised unless already exactly unit length; an axis shorter than 1e-6 is used as given.
    if (n != 1.0F)
    {
        const float root = std::sqrt(n);
        if (root > 1e-6F)
        {
            x /= root;
            y /= root;
            z /= root;
        }
    }

    const auto c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float t = 1.0F - c;

    Matrix4 result;
    result.m[0] = t * x * x + c;
    result.m[1] = t * x * y + s * z;
    result.m[2] = t * x * z - s * y;
    result.m[4] = t * x * y - s * z;
    result.m[5] = t * y * y + c;
    result.m[6] = t * y * z + s * x;
    result.m[8] = t * x * z + s * y;
    result.m[9] = t * y * z - s * x;
    result.m[10] = t * z * z + c;
    result.m[15] = 1.0F;
    return result;
}

// Maps x from left..right and y from bottom..top onto -1..1, and z from near..far onto 0..1; e.g.
// left -400, right 400 gives m[0] = 0.0025 and m[12] = 0, so x = 400 lands on 1.
Matrix4 Matrix4::createOrthographicOffCenter(float left, float right, float bottom, float top,
                                             float zNearPlane, float zFarPlane)
{
    TESSEL_ASSERT(right != left);
    TESSEL_ASSERT(top != bottom);
    TESSEL_ASSERT(zFarPlane != zNearPlane);

    Matrix4 result;
    result.m[0] = 2.0F / (right - left);
    result.m[5] = 2.0F / (top - bottom);
    result.m[10] = 1.0F / (zFarPlane - zNearPlane);
    result.m[12] = (left + right) / (left - right);
    result.m[13] = (bottom + top) / (bottom - top);
    result.m[14] = zNearPlane / (zNearPlane - zFarPlane);
    result.m[15] = 1.0F;
    return result;
}

bool Matrix4::invert(Matrix4& destination) const
{
    // Cofactor expansion over the 2x2 sub-determinants of the upper and lower row pairs.
    const float a0 = m[0] * m[5] - m[1] * m[4];
    const float a1 = m[0] * m[6] - m[2] * m[4];
    const float a2 = m[0] * m[7] - m[3] * m[4];
    const float a3 = m[1] * m[6] - m[2] * m[5];
    const float a4 = m[1] * m[7] - m[3] * m[5];
    const float a5 = m[2] * m[7] - m[3] * m[6];
    const float b0 = m[8] * m[13] - m[9] * m[12];
    const float b1 = m[8] * m[14] - m[10] * m[12];
    const float b2 = m[8] * m[15] - m[11] * m[12];
    const float b3 = m[9] * m[14] - m[10] * m[13];
    const float b4 = m[9] * m[15] - m[11] * m[13];
    const float b5 = m[10] * m[15] - m[11] * m[14];

    // e.g. the identity leaves only a0 and b5 at 1, so the determinant is 1.
    const float determinant = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    // Near-singular matrices return here, before destination is written.
    if (std::fabs(determinant) <= NEAR_ZERO)
        return false;

    // Each element is a signed 3x3 cofactor built from the stored minors and already transposed,
    // so scaling by 1 / determinant gives the inverse.
    Matrix4 adjugate;
    adjugate.m[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
    adjugate.m[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
    adjugate.m[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
    adjugate.m[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;

    adjugate.m[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
    adjugate.m[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
    adjugate.m[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
    adjugate.m[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;

    adjugate.m[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
    adjugate.m[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
    adjugate.m[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
    adjugate.m[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;

    adjugate.m[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
    adjugate.m[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
    adjugate.m[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
    adjugate.m[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;

    adjugate.multiplyScalar(1.0F / determinant);
    // Written only at the end, so a destination that is *this still has its original elements
    // read.
    destination = adjugate;
    return true;
}

void Matrix4::multiplyScalar(float scalar)
{
    for (float& element : m)
        element *= scalar;
}

// Treats the point as (x, y, z, 1): the translation column is added and w comes from the fourth
// row.
Vector4 Matrix4::transformPoint(const Vector3& point) const
{
    return {m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
            m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
            m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14],
            m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15]};
}
} // namespace tessel
