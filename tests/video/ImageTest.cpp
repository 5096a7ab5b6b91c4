/*
 * Checks that Image decodes a PNG into rows in file order with its RGBA bytes unchanged, and that
 * each failed load logs a message naming the file. Pictures are first written into the fixture's
 * temporary folder.
 */
#include "support/DrawableFixture.h"

#include "tessel/video/Image.h"

#include <gtest/gtest.h>

using tessel::Size2;
using tessel::video::Image;
using testing_support::DrawableFixture;

namespace
{
using ImageTest = DrawableFixture;

TEST_F(ImageTest, RowsStayTopFirst)
{
    // One pixel wide and two high: an opaque red top row over a half-transparent blue bottom row.
    temp.writePng("two-rows.png", 1, 2, {255, 0, 0, 255, 0, 0, 255, 128});
    Image image;
    ASSERT_TRUE(image.initFromFile("two-rows.png"));
    EXPECT_EQ(image.getSize(), Size2(1.0F, 2.0F));
    // The blue row's alpha of 128 comes back with its colour untouched, so the colour is not
    // premultiplied.
    EXPECT_EQ(image.getData(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST_F(ImageTest, FailuresNameTheFileAndTheReason)
{
    temp.writeFile("notes.png", "not a picture at all");
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
    // Starts with the PNG signature but stops inside the first chunk header.
    temp.writeFile("cut.png", png + std::string("\0\0\0\x0dIHDR", 8));
    const std::pair<const char*, const char*> cases[] = {
        {"missing.png", "Failed to open texture file missing.png, reason: can't fopen"},
        {"notes.png", "Failed to open texture file notes.png, reason: "},
        {"cut.png", "Failed to open texture file cut.png, reason: "},
    };
    for (const auto& [file, message] : cases)
    {
        Image image;
        // A structured binding can't be captured by name before C++20, so file is copied into the
        // lambda.
        const std::string log = logOf([&, file = file] { EXPECT_FALSE(image.initFromFile(file)); });
        EXPECT_NE(log.find(message), std::string::npos) << log;
    }
}
} // namespace
