#pragma once

#include "tessel/gui/BMFont.h"
#include "tessel/math/Vector2.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/VertexFormat.h"

#include <string>
#include <vector>

namespace testing_support
{
// One corner of a sprite frame: position in node space and texture coordinate.
struct ExpectedCorner
{
    float x, y, u, v;
};

// Checks the four corners of a frame, in the order bottom-left, bottom-right, top-left, top-right.
void expectQuad(const tessel::scene::Sprite::FrameVertices& vertices,
                const std::vector<ExpectedCorner>& expected);

// A font read from a file found through the file system; a parse failure fails the test.
tessel::gui::BMFont parsedFont(const std::string& file);

// The vertices of `text` laid out in white, four per drawn glyph.
std::vector<tessel::video::VertexPCT> glyphVertices(const tessel::gui::BMFont& font, const std::string& text,
                                                    const tessel::Vector2& anchor = tessel::Vector2());
} // namespace testing_support
