/*
 * Builds the 8 x 8 four-colour probe picture the pixel checks upload, and compares read-back
 * colours channel by channel within a tolerance, with a readable message when they differ.
 */
#include "support/ProbePicture.h"

#include <cstdlib>

using tessel::Color;

namespace testing_support
{
std::vector<uint8_t> quadrantPixels()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Rows 0 to 3 are the top half and columns 0 to 3 the left half; e.g. pixel x 5, y 2
            // is green and x 2, y 6 is blue.
            const Color& c = y < 4 ? (x < 4 ? PROBE_RED : PROBE_GREEN) : (x < 4 ? PROBE_BLUE : PROBE_WHITE);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    return pixels;
}

::testing::AssertionResult near(const Color& actual, const Color& expected, int tolerance)
{
    // Widened to int before subtracting, so 3 and 250 differ by 247 rather than wrapping.
    const auto close = [tolerance](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ") within " << tolerance;
}
} // namespace testing_support
