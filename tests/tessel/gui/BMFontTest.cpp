/*
 * Checks how BMFont parses text-form font descriptors and lays out glyph quads from them,
 * including files in the styles of several tools and files that are hand-edited, damaged or too
 * large. Fonts come either from named fixture files loaded with parsedFont or from text that a
 * test writes into the fixture's temp folder and then parses by name. Page files are looked up by
 * name in those resource folders, so a test can choose to leave a page out. glyphVertices and
 * getVertices give four vertices per drawn glyph, and the index arithmetic in the checks depends
 * on that. The BadFontTest cases check only bounds and finiteness, never the values parsed.
 */
#include "support/DrawableChecks.h"
#include "support/DrawableFixture.h"

#include "tessel/gui/BMFont.h"
#include "tessel/gui/Label.h"
#include "tessel/video/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using tessel::Color;
using tessel::Size2;
using tessel::Vector2;
using tessel::gui::BMFont;
using tessel::gui::Label;
using testing_support::DrawableFixture;
using testing_support::glyphVertices;
using testing_support::parsedFont;
using testing_support::TempDirectory;

namespace
{
using BMFontTest = DrawableFixture;

TEST_F(BMFontTest, WindowsLineEndsPaddedColumnsAndGreyscalePage)
{
    const BMFont font = parsedFont("crlf.fnt");
    EXPECT_EQ(font.getLineHeight(), 18);
    EXPECT_EQ(font.getScaleW(), 32);
    EXPECT_EQ(font.getPageFile(), "crlf_0.png"); // the quoted value ends before the CR
    ASSERT_TRUE(font.getTexture());
    EXPECT_EQ(font.getTexture()->getSize(), Size2(32.0F, 32.0F));
    // Ids 0 and 13 each appear exactly once among the six chars, so the line endings neither drop
    // nor duplicate char entries.
    EXPECT_EQ(font.getChars().size(), 6U);
    EXPECT_EQ(font.getChars().count(0), 1U);
    EXPECT_EQ(font.getChars().count(13), 1U);
    ASSERT_EQ(font.getKernings().size(), 3U);
    EXPECT_EQ(font.getKernings().at({89, 76}).amount, -1); // trailing spaces, then the CR
    EXPECT_EQ(font.getKernings().at({76, 89}).amount, -2); // the CR right after the value
    EXPECT_EQ(font.getKernCount(), 3U);
    EXPECT_EQ(font.getChars().at(33).xAdvance, 6);
    EXPECT_EQ(font.getChars().at(33).page, 0);
}

TEST_F(BMFontTest, TwoPagesDrawTheFirstAndKeepTheAdvanceOfTheOther)
{
    BMFont font;
    EXPECT_TRUE(font.parseFont("two-pages.fnt")); // its pages are left out on purpose
    EXPECT_EQ(font.getPages(), 2);
    EXPECT_EQ(font.getPageFile(), "two-pages_0.png");
    // parseFont still returns true when its page file is absent, so a missing page leaves the font
    // without a texture but does not fail the parse.
    EXPECT_FALSE(font.getTexture());
    EXPECT_EQ(font.getChars().size(), 5U);
    EXPECT_EQ(font.getKernings().size(), 4U);
    const auto& exclamation = font.getChars().at(33);
    EXPECT_EQ(exclamation.xOffset, -2);
    EXPECT_EQ(exclamation.page, 1);
    EXPECT_EQ(font.getChars().at(34).page, 0);
    // "!" lies on page 1: no quad, but the quote after it still moves on by its advance (5), then
    // by its own xoffset (-3).
    const auto vertices = glyphVertices(font, "!\"");
    // Only the quote on page 0 yields a quad, so vertices[0] is the quote's first corner.
    ASSERT_EQ(vertices.size(), 4U);
    EXPECT_FLOAT_EQ(vertices[0].position.x, 5.0F - 3.0F);
}

TEST_F(BMFontTest, HieroStyleFontWithNewlineGlyphAndNoKernings)
{
    const BMFont font = parsedFont("hiero.fnt");
    ASSERT_TRUE(font.getTexture());
    EXPECT_EQ(font.getTexture()->getSize(), Size2(128.0F, 16.0F));
    EXPECT_EQ(font.getChars().size(), 9U);
    EXPECT_TRUE(font.getKernings().empty());
    EXPECT_EQ(font.getChars().at(10).xAdvance, 0);
    EXPECT_EQ(font.getChars().at(126).width, 12);
    // No line breaking: the newline is a glyph of no width like any other.
    const auto vertices = glyphVertices(font, "A\nB");
    // Three glyphs give twelve vertices, because the newline gets a quad of its own.
    ASSERT_EQ(vertices.size(), 12U);
    // vertices[8] is B's first corner. The newline's xAdvance is 0, so the 16-unit gap is set by
    // A's advance and the glyphs' xoffsets, with no return to the line start.
    EXPECT_FLOAT_EQ(vertices[8].position.x - vertices[0].position.x, 16.0F);
}

TEST_F(BMFontTest, TxtExtensionWithoutFinalNewline)
{
    const BMFont font = parsedFont("bmglyph.txt");
    ASSERT_TRUE(font.getTexture());
    EXPECT_EQ(font.getTexture()->getSize(), Size2(32.0F, 16.0F));
    ASSERT_EQ(font.getKernings().size(), 1U);
    EXPECT_EQ(font.getKernings().at({32, 32}).amount, -2);
    // A zero anchor means the x positions are plain pen positions.
    const auto vertices = glyphVertices(font, "  !", Vector2());
    // Both spaces get quads too, so vertices[8] is the first corner of "!".
    ASSERT_EQ(vertices.size(), 12U);
    // Two spaces of advance 7 with kerning -2 between them, then "!" at xoffset 2.
    EXPECT_FLOAT_EQ(vertices[8].position.x, 7.0F - 2.0F + 7.0F + 2.0F);
}

TEST_F(BMFontTest, QuotedWindowsPathsLettersAndIdsAboveByteRange)
{
    const BMFont font = parsedFont("windows-paths.fnt");
    // getPageFile keeps the whole quoted path, spaces and backslashes included, but the texture is
    // opened under the last path component only.
    EXPECT_EQ(font.getPageFile(), "D:\\art\\My Skin\\output\\title-font.png");
    ASSERT_TRUE(font.getTexture());
    EXPECT_EQ(font.getTexture()->getFilename(), "title-font.png");
    EXPECT_EQ(font.getTexture()->getSize(), Size2(48.0F, 40.0F));
    EXPECT_EQ(font.getChars().size(), 7U);
    // A letter value ends at its own closing quote: letter=""", letter=" " and letter="\" leave
    // their lines, and the lines after them, whole.
    EXPECT_EQ(font.getChars().at(34).width, 7);
    EXPECT_EQ(font.getChars().at(35).width, 12);
    EXPECT_EQ(font.getChars().at(32).xAdvance, 7);
    EXPECT_EQ(font.getChars().at(92).width, 8);
    EXPECT_EQ(font.getChars().at(9).xAdvance, 56);
    // Char ids above 255 are kept as keys, so multi-byte UTF-8 text can reach them.
    ASSERT_EQ(font.getChars().count(8226), 1U);
    // UTF-8 text reaches the bullet glyph.
    const auto vertices = glyphVertices(font, "\xE2\x80\xA2");
    ASSERT_EQ(vertices.size(), 4U);
    // The first corner's texCoord.x is the glyph's x divided by the page width of 48.
    EXPECT_FLOAT_EQ(vertices[0].texCoord.x, 21.0F / 48.0F);
}

TEST_F(BMFontTest, UnquotedFaceEmptyValuesAndUnsortedIds)
{
    const BMFont font = parsedFont("unquoted-face.fnt");
    ASSERT_TRUE(font.getTexture());
    EXPECT_EQ(font.getLineHeight(), 30);
    EXPECT_EQ(font.getChars().size(), 4U);
    EXPECT_EQ(font.getKernings().size(), 3U);
    // Kerning pairs also take ids outside the byte range as keys.
    EXPECT_EQ(font.getKernings().at({86, 169}).amount, -1);
    EXPECT_EQ(font.getChars().at(8226).xOffset, 3);
}

TEST_F(BMFontTest, HandEditedFontWithUnquotedPage)
{
    const BMFont font = parsedFont("hand-edited.fnt");
    EXPECT_EQ(font.getPageFile(), "hand.png");
    ASSERT_TRUE(font.getTexture());
    EXPECT_EQ(font.getChars().size(), 5U);
    EXPECT_EQ(font.getKernings().at({65, 32}).amount, -3);
}

TEST_F(BMFontTest, XmlFormIsRefused)
{
    std::shared_ptr<Label> label;
    // Label::create returns null when its font fails to parse. The log carries both the specific
    // reason and the general parse failure.
    const std::string log = logOf([&] { label = Label::create("xml-form.fnt", "Hi"); });
    EXPECT_FALSE(label);
    EXPECT_NE(log.find("not in the BMFont text form"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to parse font xml-form.fnt"), std::string::npos) << log;
}

TEST_F(BMFontTest, MissingFileIsReported)
{
    std::shared_ptr<Label> label;
    const std::string log = logOf([&] { label = Label::create("absent.fnt", "Hi"); });
    EXPECT_FALSE(label);
    // The open failure names its cause, and the parse failure is logged after it as well.
    EXPECT_NE(log.find("Failed to open font file absent.fnt: not found"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to parse font absent.fnt"), std::string::npos);
}

// A page name is looked up in the resource folders only: an absolute path keeps its last
// component, a name climbing out with ".." is never opened.
TEST_F(BMFontTest, PagesOutsideTheResourceFoldersAreNeverOpened)
{
    // outside is a folder apart from temp, and temp serves as the resource folder. A page that
    // exists only in outside can therefore be reached by path alone.
    const TempDirectory outside;
    outside.writePng("outside-only.png", 4, 4);
    temp.writePng("inside.png", 4, 4);
    // Each case gives the page text, whether a texture should result, and a fragment of the
    // expected log. An empty fragment always matches, because find("") returns 0. In the
    // absoluteinside case the path points outside, yet its last component, inside.png, exists in
    // temp, so a texture loads.
    const struct
    {
        const char* name;
        std::string page;
        bool textured;
        std::string logged;
    } cases[] = {
        {"absolute", outside.path() + "/outside-only.png", false,
         "Failed to open texture file outside-only.png: not found"},
        {"absoluteinside", outside.path() + "/inside.png", true, ""},
        {"system", "/etc/passwd", false, "Failed to open texture file passwd: not found"},
        {"climbing", "../outside-only.png", false,
         "Font file climbing.fnt names \"../outside-only.png\", a file outside the resource folders; not "
         "opened"},
        {"deeper", "fonts/../../outside-only.png", false, "a file outside the resource folders; not opened"},
    };
    for (const auto& font : cases)
    {
        const std::string file = std::string(font.name) + ".fnt";
        // Each font is one 4x4 glyph on a single page that names the case's path, so the cases
        // differ only in how the page is looked up.
        temp.writeFile(file, "common lineHeight=10 scaleW=4 scaleH=4 pages=1\npage id=0 file=\"" + font.page +
                                 "\"\nchar id=65 x=0 y=0 width=4 height=4 xadvance=4 page=0\n");
        BMFont parsed;
        // parseFont succeeds in every case. A page that is refused or not found leaves the font
        // untextured instead of failing the parse.
        const std::string log = logOf([&] { EXPECT_TRUE(parsed.parseFont(file)) << file; });
        EXPECT_EQ(static_cast<bool>(parsed.getTexture()), font.textured) << file;
        EXPECT_NE(log.find(font.logged), std::string::npos) << log;
    }
}

TEST_F(BMFontTest, AFontOfMoreCharsThanTheCapIsRefusedWithOneLine)
{
    std::string text = "common lineHeight=10 scaleW=4 scaleH=4 pages=1\n";
    // Ids 0 through MAX_CHARS make MAX_CHARS + 1 char lines, which is one more than the cap
    // allows.
    for (std::size_t id = 0; id <= BMFont::MAX_CHARS; ++id)
        text += "char id=" + std::to_string(id) + "\n";
    temp.writeFile("many.fnt", text);
    BMFont parsed;
    const std::string log = logOf([&] { EXPECT_FALSE(parsed.parseFont("many.fnt")); });
    // The log is compared whole, so the refusal must be exactly one line with nothing logged per
    // char.
    EXPECT_EQ(log,
              "Font file many.fnt: more than 65,536 chars or 262,144 kernings, the most a font may hold; "
              "not loaded\n");
    // A refused font keeps none of the chars it read before reaching the cap.
    EXPECT_TRUE(parsed.getChars().empty());
}

TEST_F(BMFontTest, CharLinesCarryOverMissingFieldsAndKeepTheFirstOfADuplicate)
{
    // Traced: "char id=66 x=9" takes width 3 and xadvance 7 from the id 65 line. "char x=11" has
    // no id and lands on id 0. The second id 65 line leaves that char's x at 1. "kerning
    // second=67" takes first=65 and amount -1 from the line before it. The pair (65, 66) ends at
    // -3, the amount on its last line.
    temp.writeFile("carry.fnt", "common lineHeight=10 scaleW=64 scaleH=64\n"
                                "char id=65 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 page=0\n"
                                "char id=66 x=9\n"
                                "char x=11\n"
                                "char id=65 x=30 width=30\n"
                                "kerning first=65 second=66 amount=-1\n"
                                "kerning second=67\n"
                                "kerning first=65 second=66 amount=-3\n");
    const BMFont font = parsedFont("carry.fnt");
    const auto& b = font.getChars().at(66);
    EXPECT_EQ(b.x, 9);
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.xAdvance, 7);
    EXPECT_EQ(font.getChars().at(0).x, 11); // an id left out starts at 0
    EXPECT_EQ(font.getChars().at(65).x, 1);
    EXPECT_EQ(font.getKernings().at({65, 67}).amount, -1);
    EXPECT_EQ(font.getKernings().at({65, 66}).amount, -3);
}

// Malformed descriptors: parsing and layout stay within bounds whatever the bytes.
struct BadFont
{
    // This name is used both as the file stem and as the gtest case name, so it must be a valid
    // test name with no path separator.
    const char* name;
    std::string contents;
};

// gtest prints the case by its name, never as a dump of its bytes.
void PrintTo(const BadFont& bad, std::ostream* out)
{
    *out << bad.name << " (" << bad.contents.size() << " bytes)";
}

class BadFontTest : public DrawableFixture, public ::testing::WithParamInterface<BadFont>
{
};

TEST_P(BadFontTest, NeverCrashesAndLaysOutFiniteQuads)
{
    const BadFont& bad = GetParam();
    temp.writeFile(std::string(bad.name) + ".fnt", bad.contents);
    BMFont font;
    // The result is ignored on purpose, because even a refused or partly read font must be safe to
    // lay out.
    font.parseFont(std::string(bad.name) + ".fnt");
    std::string text;
    // Every byte value from 0 to 255 appears once, so each char id in that range that the font did
    // read gets laid out.
    for (int code = 0; code < 256; ++code)
        text += static_cast<char>(code);
    std::vector<uint16_t> indices;
    std::vector<tessel::video::VertexPCT> vertices;
    // The 0.5 anchor also runs the centring arithmetic on whatever advances and line height were
    // parsed.
    font.getVertices(text, Color::WHITE, Vector2(0.5F, 0.5F), indices, vertices);
    // Six indices for every four vertices means the output is made only of whole quads.
    EXPECT_EQ(indices.size() * 4, vertices.size() * 6);
    for (const uint16_t index : indices)
        EXPECT_LT(index, vertices.size());
    for (const auto& vertex : vertices)
    {
        EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));
        EXPECT_TRUE(std::isfinite(vertex.texCoord.x) && std::isfinite(vertex.texCoord.y));
    }
}

// A linear congruential generator with a fixed seed keeps the top byte of each step. The noise is
// therefore the same 4096 bytes on every run, and the high bits of such a generator vary more than
// the low ones.
std::string binaryNoise()
{
    std::string noise;
    uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i)
    {
        state = state * 1664525U + 1013904223U;
        noise += static_cast<char>(state >> 24);
    }
    return noise;
}

// Each case targets one part of the reader: numbers too large for int or 16 bits, non-numeric
// values, bare equals signs, an unclosed quote, zero and negative scales, ids outside any range, a
// one-mebibyte line, and embedded NULs. The binary-form and nuls strings are given with an
// explicit length so their zero bytes are kept.
INSTANTIATE_TEST_SUITE_P(
    Fonts, BadFontTest,
    ::testing::Values(
        BadFont{"empty", ""}, BadFont{"noise", binaryNoise()},
        BadFont{"binaryform", std::string("BMF\x03\x01\x00\x00\x00", 8)},
        BadFont{"overflow", "common scaleW=64 scaleH=64\nchar id=65 x=99999999999999999999999 width=70000 "
                            "xadvance=-99999\nchar id=66 width=32767 x=32767 xoffset=32767\n"},
        BadFont{"letters", "char id=abc x=1e3 width=0x10 xadvance=\nchar id=67 xadvance=--4\n"},
        BadFont{"equals", "=\n= = =\nchar =5 ==\ncommon lineHeight=\n"},
        BadFont{"unterminated", "page id=0 file=\"never closed\nchar id=65 width=4 height=4 xadvance=4\n"},
        BadFont{"zeroscale", "common lineHeight=10 scaleW=0 scaleH=-5\nchar id=65 x=3 width=4 xadvance=4\n"},
        BadFont{"negativeid", "char id=-5 width=4\nchar id=2147483648 width=2\nkerning first=-1 second=65\n"},
        BadFont{"longline", "char id=65 " + std::string(1 << 20, 'a') + "\n"},
        BadFont{"nuls", std::string("char id=65\0 width=4\n\0\0\0", 24)}),
    [](const ::testing::TestParamInfo<BadFont>& info) { return std::string(info.param.name); });

TEST_F(BMFontTest, VeryLongTextStopsAtTheIndexLimit)
{
    temp.writeFile("tiny.fnt",
                   "common lineHeight=4 scaleW=8 scaleH=8\nchar id=65 width=1 height=1 xadvance=1\n");
    const BMFont font = parsedFont("tiny.fnt");
    std::vector<uint16_t> indices;
    std::vector<tessel::video::VertexPCT> vertices;
    // 20000 glyphs would need 80000 vertices, more than 16-bit indices can address, so getVertices
    // stops at MAX_GLYPHS quads.
    font.getVertices(std::string(20000, 'A'), Color::WHITE, Vector2(), indices, vertices);
    EXPECT_EQ(vertices.size(), BMFont::MAX_GLYPHS * 4);
    // The last quad's vertices start at MAX_GLYPHS * 4 - 4, and its last index is that base plus
    // 2, which gives MAX_GLYPHS * 4 - 2.
    EXPECT_EQ(indices.back(), BMFont::MAX_GLYPHS * 4 - 2);
}
} // namespace
