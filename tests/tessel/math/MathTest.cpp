/*
 * Checks Vector2 normalisation, AABB2 growth and containment, and Matrix4 projection, rotation,
 * inversion, multiplication order and its checks on degenerate projections. Transformed points are
 * compared within a small tolerance through expectPoint. Matrices are compared element by element.
 */
#include "tessel/math/AABB2.h"
#include "tessel/math/MathConstants.h"
#include "tessel/math/Matrix4.h"
#include "tessel/math/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using tessel::AABB2;
using tessel::Matrix4;
using tessel::Vector2;
using tessel::Vector3;

namespace
{
void expectPoint(const Matrix4& matrix, const Vector3& point, float x, float y, float z)
{
    const auto result = matrix.transformPoint(point);
    // 1e-5 absorbs float rounding from the trigonometry and the inversion.
    EXPECT_NEAR(result.x, x, 1e-5F);
    EXPECT_NEAR(result.y, y, 1e-5F);
    EXPECT_NEAR(result.z, z, 1e-5F);
}
} // namespace

TEST(Vector2Test, NormalizeKeepsZeroAndUnitVectorsAndScalesOthers)
{
    Vector2 zero;
    // A zero vector stays zero rather than becoming NaN from a division by its length.
    zero.normalize();
    EXPECT_EQ(zero, Vector2(0.0F, 0.0F));

    Vector2 v(3.0F, 4.0F);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6F);
    EXPECT_FLOAT_EQ(v.y, 0.8F);

    Vector2 unit(1.0F, 0.0F);
    const Vector2 before = unit;
    unit.normalize();
    // memcmp demands a bit-for-bit match, so normalising a unit vector must not even change its
    // rounding.
    EXPECT_EQ(std::memcmp(&unit, &before, sizeof(unit)), 0);
}

TEST(AABB2Test, ResetBoxIsEmptyAndGrowsAroundInsertedPoints)
{
    // A default box is empty. Its first inserted point becomes both min and max, and containsPoint
    // includes the borders.
    AABB2 box;
    EXPECT_TRUE(box.isEmpty());

    box.insertPoint({-5.0F, -3.0F});
    EXPECT_FALSE(box.isEmpty());
    EXPECT_TRUE(box.containsPoint({-5.0F, -3.0F}));
    EXPECT_FALSE(box.containsPoint({-5.0F, -2.9F}));

    box.insertPoint({-1.0F, -2.0F});
    EXPECT_EQ(box.min, Vector2(-5.0F, -3.0F));
    EXPECT_EQ(box.max, Vector2(-1.0F, -2.0F));
    EXPECT_TRUE(box.containsPoint({-1.0F, -2.0F})); // borders included
}

TEST(Matrix4Test, OrthographicProjectionMapsCornersToClipSpaceWithDepthHalf)
{
    const Matrix4 projection = Matrix4::createOrthographicOffCenter(-400, 400, -300, 300, -1, 1);
    // The depth 0, midway between near -1 and far 1, lands at 0.5.
    expectPoint(projection, {400, 300, 0}, 1, 1, 0.5F);
    expectPoint(projection, {-400, -300, 0}, -1, -1, 0.5F);
}

TEST(Matrix4Test, RotationNormalisesItsAxisAndTurnsCounterClockwise)
{
    // An axis of length 2 must give the same matrix as a unit axis. A quarter turn takes (1, 0, 0)
    // to (0, 1, 0).
    const Matrix4 longAxis = Matrix4::createRotation({0, 0, 2}, tessel::PI / 2);
    const Matrix4 unitAxis = Matrix4::createRotation({0, 0, 1}, tessel::PI / 2);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(longAxis.m[i], unitAxis.m[i]);
    expectPoint(unitAxis, {1, 0, 0}, 0, 1, 0);
}

TEST(Matrix4Test, InvertGivesTheInverseInPlaceAndRefusesSingularMatrices)
{
    Matrix4 matrix = Matrix4::createTranslation(10, -4, 2) * Matrix4::createRotation({0.3F, 0.5F, 1}, 0.7F) *
                     Matrix4::createScale(2, 3, 0.5F);
    const Matrix4 original = matrix;
    // The matrix is inverted into itself. Multiplying the inverse by the original must then give
    // the identity.
    ASSERT_TRUE(matrix.invert(matrix));
    const Matrix4 product = original * matrix;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], Matrix4::IDENTITY.m[i], 1e-5F) << "element " << i;

    const Matrix4 singular = Matrix4::createScale(1, 0, 1);
    Matrix4 destination = Matrix4::createTranslation(7, 7, 7);
    // A zero scale makes the matrix singular. invert returns false and leaves the destination as
    // it was.
    EXPECT_FALSE(singular.invert(destination));
    EXPECT_EQ(destination, Matrix4::createTranslation(7, 7, 7));
}

TEST(Matrix4Test, MultiplyComposesRightToLeft)
{
    // Scale first, then translate: (1, 0) -> (2, 0) -> (12, 0).
    const Matrix4 composed = Matrix4::createTranslation(10, 0, 0) * Matrix4::createScale(2, 2, 1);
    expectPoint(composed, {1, 0, 0}, 12, 0, 0);
}

TEST(Matrix4DeathTest, DegenerateProjectionNamesTheCondition)
{
    // Each death message must contain the text of the condition that failed.
    EXPECT_DEATH(Matrix4::createOrthographicOffCenter(1, 1, 0, 1, 0, 1), "right != left");
    EXPECT_DEATH(Matrix4::createOrthographicOffCenter(0, 1, 2, 2, 0, 1), "top != bottom");
    EXPECT_DEATH(Matrix4::createOrthographicOffCenter(0, 1, 0, 1, 3, 3), "zFarPlane != zNearPlane");
}
