#include "tessel/video/AlphaCoverage.h"
#include "tessel/video/MipChain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tessel::video::AlphaCoverage;

namespace
{
// A 32 x 32 picture, transparent but for one texel, with its mip chain mapped.
AlphaCoverage coverageOfOneTexel(uint32_t x, uint32_t y)
{
    std::vector<uint8_t> pixels(32 * 32 * 4, 0);
    pixels[(y * 32 + x) * 4 + 3] = 255;
    AlphaCoverage coverage;
    coverage.start(32, 32);
    coverage.addLevel(0, 32, 32, pixels.data());
    tessel::video::buildMipChain(pixels.data(), 32, 32,
                                 [&](uint32_t level, uint32_t w, uint32_t h, const uint8_t* levelPixels)
                                 { coverage.addLevel(level, w, h, levelPixels); });
    return coverage;
}

std::string shownCells(const AlphaCoverage& coverage, uint32_t lastLevel)
{
    std::string cells;
    for (uint32_t row = 0; row < coverage.getRows(); ++row)
    {
        for (uint32_t column = 0; column < coverage.getColumns(); ++column)
            cells += coverage.mayShow(column, row, lastLevel) ? '#' : '.';
        cells += '/';
    }
    return cells;
}

// A texel shows in its own cell and, through linear filtering, a texel beyond it; each mip level
// reaches further, a level's texel being larger; the last level covers the whole picture.
TEST(AlphaCoverageTest, ATexelShowsAsFarAsFilteringCarriesIt)
{
    const auto inside = coverageOfOneTexel(12, 12);
    EXPECT_EQ(shownCells(inside, 0), "..../.#../..../..../");
    const auto onEdge = coverageOfOneTexel(7, 12);
    EXPECT_EQ(shownCells(onEdge, 0), "..../##../..../..../");
    EXPECT_EQ(shownCells(onEdge, 1), "..../##../##../..../"); // the mip filter spreads a texel too
    EXPECT_EQ(shownCells(onEdge, 2), "###./###./###./..../");
    EXPECT_EQ(shownCells(onEdge, 99), "####/####/####/####/");
}

TEST(AlphaCoverageTest, UnknownOrBrokenPicturesShowEverywhere)
{
    AlphaCoverage coverage;
    EXPECT_FALSE(coverage.isKnown());
    EXPECT_TRUE(coverage.mayShow(0, 0, 0));

    const std::vector<uint8_t> clear(16 * 16 * 4, 0);
    coverage.start(16, 16);
    coverage.addLevel(0, 16, 16, clear.data());
    EXPECT_TRUE(coverage.isKnown());
    EXPECT_FALSE(coverage.mayShow(1, 1, 0));
    // A level out of order leaves the picture unknown rather than wrongly mapped.
    coverage.addLevel(2, 4, 4, clear.data());
    EXPECT_FALSE(coverage.isKnown());
    EXPECT_TRUE(coverage.mayShow(1, 1, 0));
}
} // namespace
