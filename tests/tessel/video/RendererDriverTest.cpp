/*
 * Checks the table of renderer drivers that RendererDriver::all() returns. Each row runs as its
 * own parameterised test, named after the row, which ties the row's availability to the build
 * platform, finds the row by name at the index of its number and, when the row is available,
 * builds a renderer from it. Two plain tests check that names are unique, the drawing-free first
 * row, name listing and the standard driver.
 */
#include "tessel/video/RendererDriver.h"
#include "tessel/video/Renderer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

using namespace tessel;
using namespace tessel::video;

namespace tessel::video
{
// Lets gtest print a driver parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const RendererDriver& driver, std::ostream* out)
{
    *out << driver.name;
}
} // namespace tessel::video

namespace
{
// The platform this build compiles (TESSEL_PLATFORM).
#if TESSEL_PLATFORM_WIN
const std::string BUILD_PLATFORM = "WIN";
#else
// A row with an empty platform is available in every build; any other row must name exactly this
// string to be available.
const std::string BUILD_PLATFORM = "SDL";
#endif

class RendererDriverRowTest : public ::testing::TestWithParam<RendererDriver>
{
};
} // namespace

// Each build has the drivers of its own platform and those of every platform, and each makes the
// renderer its row names.
TEST_P(RendererDriverRowTest, AvailableInTheBuildsOfItsPlatformAndMakesItsRenderer)
{
    const RendererDriver& driver = GetParam();
    const std::string platform = driver.platform;
    EXPECT_EQ(driver.isAvailable(), platform.empty() || platform == BUILD_PLATFORM);
    // A row's number doubles as its index in all(), so named() must return the address of that
    // very element, and a reordered table fails here.
    const auto position = static_cast<std::size_t>(driver.number);
    ASSERT_LT(position, RendererDriver::all().size());
    EXPECT_EQ(RendererDriver::named(driver.name), &RendererDriver::all()[position])
        << "the rows are in the order of their numbers";
    // make() is only exercised for the rows this build can use; the rest stop after the lookup
    // checks.
    if (!driver.isAvailable())
        return;
    const auto renderer = driver.make();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->getDriver(), driver.number);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RendererDriverRowTest, ::testing::ValuesIn(RendererDriver::all()),
                         [](const ::testing::TestParamInfo<RendererDriver>& info)
                         { return std::string(info.param.name); });

TEST(RendererDriverTest, NamesAreUniqueAndTheDrawingFreeDriverIsNumberZero)
{
    std::set<std::string> names;
    for (const RendererDriver& driver : RendererDriver::all())
        EXPECT_TRUE(names.insert(driver.name).second) << driver.name << " twice";
    EXPECT_EQ(RendererDriver::all().front().number, DRIVER_EMPTY);
    EXPECT_FALSE(RendererDriver::all().front().draws);
    EXPECT_EQ(RendererDriver::named("vulkan"), nullptr);
    // Passed false, the list holds all three rows in table order, including d3d11 on a build
    // without it. Passed true, the next test expects only empty and the standard driver.
    EXPECT_EQ(RendererDriver::listNames(false), "empty, gl, d3d11");
}

TEST(RendererDriverTest, ARunWithoutRendererDrawsWithTheDriverOfItsPlatform)
{
    const RendererDriver& standard = RendererDriver::standard();
    EXPECT_TRUE(standard.draws);
    EXPECT_TRUE(standard.isAvailable());
    EXPECT_EQ(standard.platform, BUILD_PLATFORM);
    EXPECT_EQ(RendererDriver::listNames(true), "empty, " + std::string(standard.name));
}
