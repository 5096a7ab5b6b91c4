/*
 * Checks how Label places glyph quads from a small font with known metrics, how anchors shift
 * them, when the mesh is rebuilt or dropped, and that page textures are shared. SetUp writes a
 * 64x64 page and test.fnt, with a line height of 20 and the glyphs in FONT_BODY. verticesOf builds
 * a label and reads the vertices from its mesh buffer, returning none if the label or the mesh is
 * missing. Its cast depends on the fixture's mesh buffers being RecordingMeshBuffer objects.
 */
#include "support/DrawableFixture.h"

#include "tessel/gui/Label.h"
#include "tessel/video/MeshBuffer.h"

#include <gtest/gtest.h>

#include <string>

using tessel::Color;
using tessel::Vector2;
using tessel::gui::Label;
using testing_support::DrawableFixture;

namespace
{
// test.fnt and plain.fnt both use these glyphs, so the two fonts differ only in how the page name
// is written.
const std::string FONT_BODY = "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10\n"
                              "char id=66 x=10 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10\n"
                              "char id=67 x=20 y=16 width=16 height=12 xoffset=0 yoffset=4 xadvance=20\n"
                              "kerning first=65 second=66 amount=-2\n";

class LabelTest : public DrawableFixture
{
protected:
    void SetUp() override
    {
        DrawableFixture::SetUp();
        temp.writePng("glyphs.png", 64, 64);
        temp.writeFile("test.fnt",
                       "common lineHeight=20 base=16 scaleW=64 scaleH=64\npage id=0 file=\"glyphs.png\"\n" +
                           FONT_BODY);
    }

    std::vector<tessel::video::VertexPCT> verticesOf(const std::string& text, const Vector2& anchor)
    {
        auto label = Label::create("test.fnt", text, anchor);
        EXPECT_TRUE(label);
        if (!label || !label->getMeshBuffer())
            return {};
        return static_cast<const testing_support::RecordingMeshBuffer&>(*label->getMeshBuffer())
            .verticesPCT();
    }
};

TEST_F(LabelTest, KerningPullsTheNextGlyphCloser)
{
    const auto vertices = verticesOf("AB", Vector2(0.0F, 0.0F));
    ASSERT_EQ(vertices.size(), 8U);
    // A's xoffset of 1 puts its left edge at 1.
    EXPECT_FLOAT_EQ(vertices[0].position.x, 1.0F);
    // B's left edge is A's advance 10, plus kerning -2, plus B's xoffset 0, which gives 8.
    EXPECT_FLOAT_EQ(vertices[4].position.x, 8.0F);
    EXPECT_FLOAT_EQ(vertices[0].position.y, 18.0F); // top = line height, minus yoffset
    // The bottom is the top 18 minus A's height 10.
    EXPECT_FLOAT_EQ(vertices[2].position.y, 8.0F);
    // The right texCoord is (x 0 + width 8) / 64, and the bottom one at 522 is (y 0 + height 10) /
    // 64.
    EXPECT_FLOAT_EQ(vertices[1].texCoord.x, 8.0F / 64.0F);
    EXPECT_FLOAT_EQ(vertices[2].texCoord.y, 10.0F / 64.0F);
}

TEST_F(LabelTest, AnchorsShiftByTheAdvanceAndTheLineHeight)
{
    // "CC" advances 40, and half of that gives -20. Vertically, the top of 20 - 4 = 16 moves down
    // by half the line height of 20.
    const auto centred = verticesOf("CC", Vector2(0.5F, 0.5F));
    ASSERT_EQ(centred.size(), 8U);
    EXPECT_FLOAT_EQ(centred[0].position.x, -20.0F);
    EXPECT_FLOAT_EQ(centred[0].position.y, 10.0F - 4.0F);

    // An anchor y of 1 moves the line down by its full height: 20 - 4 - 20 = -4.
    const auto hanging = verticesOf("C", Vector2(0.0F, 1.0F));
    ASSERT_EQ(hanging.size(), 4U);
    EXPECT_FLOAT_EQ(hanging[0].position.y, -4.0F);
}

TEST_F(LabelTest, MissingGlyphsTakeNoRoom)
{
    const auto vertices = verticesOf("AZ B", Vector2(1.0F, 0.0F));
    // B's pen starts at A's advance of 10, and 10 - 20 puts its first corner at -10.
    ASSERT_EQ(vertices.size(), 8U);
    // Right-aligned over the advance of A and B alone (20); the pair (A, B) is not kerned, as
    // the byte after A is Z.
    EXPECT_FLOAT_EQ(vertices[4].position.x, -10.0F);
}

TEST_F(LabelTest, DrawsOneStaticMeshAndRebuildsItForANewColour)
{
    auto label = Label::create("test.fnt", "ABC", Vector2(0.5F, 0.5F));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(label->isInputEnabled());
    layer->addChild(label);
    const auto firstMesh = label->getMeshBuffer();
    ASSERT_TRUE(firstMesh);
    // The label's mesh uses a static vertex buffer.
    EXPECT_FALSE(firstMesh->isDynamicVertexBuffer());

    // Changing the colour builds a new mesh rather than rewriting the old one, so the pointer
    // changes.
    label->setColor(Color(255, 0, 0, 200));
    ASSERT_NE(label->getMeshBuffer(), firstMesh);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1U);
    EXPECT_TRUE(draws[0].accepted);
    EXPECT_EQ(draws[0].meshBuffer, label->getMeshBuffer());
    const auto vertices = draws[0].mesh().verticesPCT();
    // Three glyphs give 12 vertices and 18 indices.
    ASSERT_EQ(vertices.size(), 12U);
    EXPECT_EQ(draws[0].mesh().indices16().size(), 18U);
    for (const auto& vertex : vertices)
        EXPECT_EQ(vertex.color, Color(255, 0, 0, 200));
    // The box runs from A's first corner to the last corner of C.
    EXPECT_FLOAT_EQ(label->getBoundingBox().min.x, vertices[0].position.x);
    EXPECT_FLOAT_EQ(label->getBoundingBox().max.x, vertices[11].position.x);

    // Empty text drops the mesh entirely, so nothing is drawn.
    label->setText("");
    EXPECT_FALSE(label->getMeshBuffer());
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(LabelTest, QuotedAndUnquotedPageNamesShareOneTexture)
{
    temp.writeFile("plain.fnt",
                   "common lineHeight=20 scaleW=64 scaleH=64\npage id=0 file=glyphs.png\n" + FONT_BODY);
    auto quoted = Label::create("test.fnt", "A");
    auto plain = Label::create("plain.fnt", "A");
    ASSERT_TRUE(quoted);
    ASSERT_TRUE(plain);
    EXPECT_EQ(quoted->getFont().getTexture(), plain->getFont().getTexture());
    // Both spellings of the page name load the one file only once.
    EXPECT_EQ(renderer().textureLoads, std::vector<std::string>{"glyphs.png"});
}

TEST_F(LabelTest, TextOfUnknownGlyphsDrawsNothing)
{
    auto label = Label::create("test.fnt", "zzz");
    ASSERT_TRUE(label);
    layer->addChild(label);
    // None of the z's exist in the font, so no mesh is drawn.
    EXPECT_TRUE(drawFrame().empty());
}
} // namespace
