#pragma once

#include "tessel/math/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// What the renderer pixel checks draw and how they compare what they read back; shared by the
// checks of every graphics back end, so each draws the same probes.
namespace testing_support
{
inline const tessel::Color PROBE_RED{255, 0, 0};
inline const tessel::Color PROBE_GREEN{0, 255, 0};
inline const tessel::Color PROBE_BLUE{0, 0, 255};
inline const tessel::Color PROBE_WHITE{255, 255, 255};
inline const tessel::Color PROBE_CLEAR{20, 40, 60, 255};

// An 8 x 8 picture in four flat quadrants: red top-left, green top-right, blue bottom-left,
// white bottom-right (rows top first, as files hold them).
std::vector<uint8_t> quadrantPixels();

// Colours equal within a tolerance per channel.
::testing::AssertionResult near(const tessel::Color& actual, const tessel::Color& expected,
                                int tolerance = 2);
} // namespace testing_support
