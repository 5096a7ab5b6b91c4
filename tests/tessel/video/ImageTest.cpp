/*
 * Tests how Image decodes PNG files into RGBA bytes with the top row first, and how it refuses bad
 * or oversized files. Pictures are either written by the fixture's temp helper or read from the
 * crlf_0.png and flame.png resources. pngHeader builds header-only files that declare a chosen
 * size, so the limits are tested without any pixel data. Each failure case captures the log and
 * checks that it names the file and the reason, and that the image keeps no data afterwards.
 */
#include "support/DrawableFixture.h"

#include "tessel/video/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using tessel::Size2;
using tessel::video::Image;
using testing_support::DrawableFixture;

namespace
{
using ImageTest = DrawableFixture;

TEST_F(ImageTest, RowsStayTopFirst)
{
    // The picture is 1 pixel wide and 2 high: opaque red on top, then blue at alpha 128. The bytes
    // come back in the same order.
    temp.writePng("two-rows.png", 1, 2, {255, 0, 0, 255, 0, 0, 255, 128});
    Image image;
    ASSERT_TRUE(image.initFromFile("two-rows.png"));
    EXPECT_EQ(image.getSize(), Size2(1.0F, 2.0F));
    EXPECT_EQ(image.getData(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST_F(ImageTest, GreyscaleAndPaletteFilesBecomeRgba)
{
    Image grey;
    // In the greyscale file every pixel has R = G = B and alpha 255, and at least one pixel is not
    // black.
    ASSERT_TRUE(grey.initFromFile("crlf_0.png"));
    EXPECT_EQ(grey.getSize(), Size2(32.0F, 32.0F));
    const auto& pixels = grey.getData();
    ASSERT_EQ(pixels.size(), 32U * 32U * 4U);
    bool anyInk = false;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        ASSERT_EQ(pixels[i], pixels[i + 1]);
        ASSERT_EQ(pixels[i], pixels[i + 2]);
        ASSERT_EQ(pixels[i + 3], 255);
        anyInk = anyInk || pixels[i] > 0;
    }
    EXPECT_TRUE(anyInk);

    Image palette;
    ASSERT_TRUE(palette.initFromFile("flame.png"));
    EXPECT_EQ(palette.getSize(), Size2(32.0F, 8.0F));
    // Palette entries are expanded to four bytes a pixel: 32 x 8 x 4 = 1,024 bytes.
    EXPECT_EQ(palette.getData().size(), 32U * 8U * 4U);
}

// Single pixels of the two files, as make_pngs.py paints them.
struct ExpectedPixel
{
    const char* file;
    int x, y;
    std::vector<uint8_t> rgba;
};

TEST_F(ImageTest, GreyLevelsAndPaletteEntriesKeepTheirValues)
{
    const ExpectedPixel cases[] = {
        {"crlf_0.png", 5, 5, {200, 200, 200, 255}}, // ink of the "L" glyph
        {"crlf_0.png", 25, 20, {0, 0, 0, 255}},     // the black between glyphs
        {"flame.png", 0, 0, {0, 0, 0, 0}},          // index 0, transparent by tRNS
        {"flame.png", 1, 1, {255, 64, 0, 255}},     // index 1
        {"flame.png", 1, 5, {255, 200, 0, 255}},    // index 2
        {"flame.png", 28, 6, {128, 0, 0, 128}},     // index 3, half transparent by tRNS
    };
    for (const ExpectedPixel& expected : cases)
    {
        SCOPED_TRACE(std::string(expected.file) + " at " + std::to_string(expected.x) + ", " +
                     std::to_string(expected.y));
        Image image;
        ASSERT_TRUE(image.initFromFile(expected.file));
        const auto width = static_cast<std::size_t>(image.getSize().width);
        // The byte offset is (y x width + x) x 4. For flame.png at (28, 6) that is (6 x 32 + 28) x
        // 4 = 880.
        const auto offset =
            (static_cast<std::size_t>(expected.y) * width + static_cast<std::size_t>(expected.x)) * 4;
        const std::vector<uint8_t> actual(image.getData().begin() + static_cast<std::ptrdiff_t>(offset),
                                          image.getData().begin() + static_cast<std::ptrdiff_t>(offset + 4));
        EXPECT_EQ(actual, expected.rgba);
    }
}

// A PNG of the header alone, declaring a picture of the given size: what it would cost to decode
// shows before any pixel is read.
std::string pngHeader(uint32_t width, uint32_t height)
{
    // The length is given explicitly because these 16 bytes contain zero bytes.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, each as four bytes with the most significant first. For example, 8193
    // becomes 00 00 20 01.
    for (const uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((side >> shift) & 0xFF);
    header += std::string("\x08\x06\0\0\0", 5); // 8-bit RGBA, no interlace
    return header + std::string(4, '\0');       // the checksum, which the header read ignores
}

TEST_F(ImageTest, FailuresNameTheFileAndTheReason)
{
    temp.writeFile("notes.png", "not a picture at all");
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
    // cut.png has the signature and only the start of a chunk.
    temp.writeFile("cut.png", png + std::string("\0\0\0\x0dIHDR", 8));
    temp.writeFile("huge.png", pngHeader(16384, 16384));
    temp.writeFile("tall.png", pngHeader(1, 30000));
    // These three each break the side cap on one axis: 16384 on both sides, 30000 high but only 1
    // wide, and 8193, one over the cap.
    temp.writeFile("wide.png", pngHeader(8193, 2));
    // A small picture whose data chunk claims 1.9 GB: stb would allocate that before reading it.
    // 8192 x 5120 pixels from 44 bytes of data: stb would make and fill the whole 168 MB picture.
    temp.writeFile("tiny-data.png",
                   pngHeader(8192, 5120) + std::string("\0\0\0\x2cIDAT", 8) + std::string(48, 'x'));
    // A TGA header of 111 bytes declaring thousands of pixels: stb would read on past its end.
    temp.writeFile("targa.png", std::string("\x89\x00\x0a\x30", 4) + std::string(107, '\x18'));
    // A valid 64 x 64 header, followed by a data chunk whose declared length is far larger than
    // the five bytes that follow it.
    temp.writeFile("claims.png", pngHeader(64, 64) +
                                     std::string("\x71\x00\x00\x6c"
                                                 "IDAT",
                                                 8) +
                                     "short");
    // Messages without a trailing newline are prefixes. notes.png appears twice, checked once for
    // its prefix and once for the full reason.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.png", "Failed to open texture file missing.png: not found\n"},
        {"", "Failed to open texture file: no name given\n"},
        {"notes.png", "Failed to open texture file notes.png: "},
        {"cut.png", "Failed to open texture file cut.png: "},
        {"huge.png", "Failed to open texture file huge.png: 16384 x 16384 pixels, more than the 8192 a side "
                     "may have\n"},
        {"tall.png", "Failed to open texture file tall.png: 1 x 30000 pixels, more than the 8192 a side may "
                     "have\n"},
        {"wide.png", "Failed to open texture file wide.png: 8193 x 2 pixels, more than the 8192 a side may "
                     "have\n"},
        {"notes.png", "Failed to open texture file notes.png: not a PNG picture\n"},
        {"targa.png", "Failed to open texture file targa.png: not a PNG picture\n"},
        {"tiny-data.png",
         "Failed to open texture file tiny-data.png: its data cannot hold the 167,772,160 bytes of "
         "pixels it declares\n"},
        {"claims.png", "Failed to open texture file claims.png: a chunk of 1,895,825,516 bytes runs past the "
                       "end of the file\n"},
    };
    for (const auto& [file, message] : cases)
    {
        Image image;
        // The structured binding is copied into the lambda through an init-capture, because a
        // structured binding cannot be captured directly.
        const std::string log = logOf([&, file = file] { EXPECT_FALSE(image.initFromFile(file)); });
        EXPECT_NE(log.find(message), std::string::npos) << log;
        // After every failure the image holds no pixel data.
        EXPECT_TRUE(image.getData().empty()) << file;
    }
}

TEST_F(ImageTest, APictureAtTheSideCapStillDecodes)
{
    // The cap is inclusive: a row exactly MAX_SIDE pixels wide decodes, while wide.png, one over
    // the 8192 given in its message, is refused.
    std::vector<uint8_t> row(static_cast<std::size_t>(Image::MAX_SIDE) * 4, 200);
    temp.writePng("widest.png", static_cast<int>(Image::MAX_SIDE), 1, row);
    Image image;
    ASSERT_TRUE(image.initFromFile("widest.png"));
    EXPECT_EQ(image.getSize(), Size2(static_cast<float>(Image::MAX_SIDE), 1.0F));
}
} // namespace
