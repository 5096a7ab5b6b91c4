/*
 * Shared test checks for drawable output: corner-by-corner comparison of a sprite frame, a font
 * parsed with failure reported, and the glyph vertices a font lays out.
 */
#include "support/DrawableChecks.h"

#include <gtest/gtest.h>

namespace testing_support
{
void expectQuad(const tessel::scene::Sprite::FrameVertices& vertices,
                const std::vector<ExpectedCorner>& expected)
{
    // ASSERT returns at once, so a short list is never indexed past its end.
    ASSERT_EQ(expected.size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        // Tags each failure with the corner it concerns.
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_FLOAT_EQ(vertices[i].position.x, expected[i].x);
        EXPECT_FLOAT_EQ(vertices[i].position.y, expected[i].y);
        EXPECT_FLOAT_EQ(vertices[i].texCoord.x, expected[i].u);
        EXPECT_FLOAT_EQ(vertices[i].texCoord.y, expected[i].v);
    }
}

tessel::gui::BMFont parsedFont(const std::string& file)
{
    tessel::gui::BMFont font;
    // The font is returned even when parsing fails.
    EXPECT_TRUE(font.parseFont(file)) << file;
    return font;
}

std::vector<tessel::video::VertexPCT> glyphVertices(const tessel::gui::BMFont& font, const std::string& text,
                                                    const tessel::Vector2& anchor)
{
    std::vector<uint16_t> indices;
    std::vector<tessel::video::VertexPCT> vertices;
    // Only the vertices are kept; the indices are discarded.
    font.getVertices(text, tessel::Color::WHITE, anchor, indices, vertices);
    return vertices;
}
} // namespace testing_support
