/*
 * Checks how Footing turns the contact normals passed to touch into its grounded, hitCeiling and
 * wallSide results, using a fresh Footing for each case.
 */
#include "physics/Footing.h"

#include <gtest/gtest.h>

#include <vector>

using Grimvale::Footing;
using tessel::Vector2;

namespace
{
TEST(FootingTest, NormalsTellGroundCeilingAndTheWallsPush)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> normals;
        bool grounded;
        bool hitCeiling;
        int8_t wallSide;
    };
    // Upward y means floor and downward y means ceiling, while wallSide takes the sign of x: a
    // wall on the right pushes with -1. A later wall replaces an earlier one, the slanted (0.6,
    // 0.8) counts as both floor and a rightward push, and a zero normal counts as nothing.
    const Case cases[] = {
        {"nothing touched", {}, false, false, 0},
        {"floor", {{0.0F, 1.0F}}, true, false, 0},
        {"ceiling", {{0.0F, -1.0F}}, false, true, 0},
        {"wall on the right pushes left", {{-1.0F, 0.0F}}, false, false, -1},
        {"wall on the left pushes right", {{1.0F, 0.0F}}, false, false, 1},
        {"floor and wall", {{0.0F, 1.0F}, {-1.0F, 0.0F}}, true, false, -1},
        {"the last wall counts", {{-1.0F, 0.0F}, {1.0F, 0.0F}}, false, false, 1},
        {"a slanted push is floor and wall", {{0.6F, 0.8F}}, true, false, 1},
        {"no normal, no side", {{0.0F, 0.0F}}, false, false, 0},
    };
    for (const auto& testCase : cases)
    {
        Footing footing;
        for (const Vector2& normal : testCase.normals)
            footing.touch(normal);
        EXPECT_EQ(footing.grounded, testCase.grounded) << testCase.name;
        EXPECT_EQ(footing.hitCeiling, testCase.hitCeiling) << testCase.name;
        EXPECT_EQ(footing.wallSide, testCase.wallSide) << testCase.name;
    }
}
} // namespace
