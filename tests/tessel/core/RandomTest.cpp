/*
 * Checks the random helpers. Reseeding with one value repeats the sequence, randomFloat stays in
 * [min, max) and randomInt(n) stays in [0, n). Bounds of 0 and 1 both give 0, and each of three
 * values turns up often.
 */
#include "tessel/core/Random.h"

#include <gtest/gtest.h>

#include <array>

TEST(RandomTest, SeedMakesSequencesRepeatable)
{
    // The float and int draws come from one sequence, so both are compared after reseeding.
    tessel::seedRandom(42);
    const float first = tessel::randomFloat(0.0F, 1.0F);
    const uint32_t second = tessel::randomInt(1000);
    tessel::seedRandom(42);
    EXPECT_EQ(tessel::randomFloat(0.0F, 1.0F), first);
    EXPECT_EQ(tessel::randomInt(1000), second);
}

TEST(RandomTest, ValuesStayInTheirRangesAndCoverThem)
{
    tessel::seedRandom(7);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i)
    {
        const float f = tessel::randomFloat(-2.0F, 3.0F);
        ASSERT_GE(f, -2.0F);
        ASSERT_LT(f, 3.0F);
        const uint32_t n = tessel::randomInt(3);
        ASSERT_LT(n, 3U);
        ++counts[n];
    }
    // 3000 draws over 3 values average 1000 each, so 800 leaves a wide margin for chance.
    for (int count : counts)
        EXPECT_GT(count, 800);
    EXPECT_EQ(tessel::randomInt(0), 0U);
    EXPECT_EQ(tessel::randomInt(1), 0U);
}

TEST(RandomTest, FloatsNeverReachTheTopOfTheirRange)
{
    // Far from zero a float has few steps per unit, so rounding up to `max` is common there.
    const std::array<std::array<float, 2>, 3> ranges = {
        {{1.0e6F, 1.0e6F + 1.0F}, {-1.0F, 0.0F}, {0.0F, 1.0F}}};
    tessel::seedRandom(3);
    for (const auto& range : ranges)
        for (int i = 0; i < 2000; ++i)
        {
            const float f = tessel::randomFloat(range[0], range[1]);
            ASSERT_GE(f, range[0]);
            ASSERT_LT(f, range[1]) << "range [" << range[0] << ", " << range[1] << ")";
        }
}
