#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <utility>

namespace artgen
{
// Draws text with a baked BMFont (text form) the way the game's labels do: glyph quads tinted by the colour.
// Only the preview uses it, to judge the fonts over the pictures they will be read against.
class BitmapText
{
public:
    bool load(const std::string& folder, const std::string& fntName);
    // Draws text centred on (cx, cy), scaled by an integer-free factor with nearest sampling.
    void draw(Canvas& target, const std::string& text, int cx, int cy, Rgba color, float scale) const;

private:
    struct Glyph
    {
        int x = 0, y = 0, width = 0, height = 0, xOffset = 0, yOffset = 0, xAdvance = 0;
    };
    std::map<int, Glyph> glyphs;
    std::map<std::pair<int, int>, int> kernings;
    int lineHeight = 0;
    Canvas page;
};
} // namespace artgen
