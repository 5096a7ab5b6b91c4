/*
 * Loads a TrueType font with stb_truetype and rasterises one line of text into a Canvas. render
 * draws nothing until load has succeeded. render first measures the line with advances and kerning
 * and sizes the canvas from that and the font's vertical metrics. It then draws each glyph's
 * coverage bitmap at the same cursor positions.
 */
#include "TextPainter.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace artgen
{
bool TextPainter::load(const std::string& fontPath)
{
    std::ifstream in(fontPath, std::ios::binary);
    if (!in)
        return false;
    // The bytes stay in the member data because stbtt_fontinfo keeps pointing into the buffer it
    // was initialised from.
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Only the first font in the file (index 0) is used; an empty file or a failed init leaves
    // ready false.
    ready =
        !data.empty() && stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
    return ready;
}

Canvas TextPainter::render(const std::string& text, float pixelHeight, Rgba color, bool crisp) const
{
    // An unloaded font or empty text yields a blank 1 x 1 canvas rather than an error.
    if (!ready || text.empty())
        return Canvas(1, 1);
    float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        width += advance * scale;
        if (i + 1 < text.size())
            width += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
    }
    int baseline = static_cast<int>(std::ceil(ascent * scale));
    // There is one pixel of margin on each side: width ceil(width)+2, height baseline plus descent
    // plus 2. The cursor starts at 1 and oy adds 1 to match.
    Canvas out(static_cast<int>(std::ceil(width)) + 2,
               baseline + static_cast<int>(std::ceil(-descent * scale)) + 2);
    float cursor = 1;
    for (size_t i = 0; i < text.size(); ++i)
    {
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&font, text[i], scale, scale, &x0, &y0, &x1, &y1);
        int gw = x1 - x0;
        int gh = y1 - y0;
        if (gw > 0 && gh > 0)
        {
            std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&font, glyph.data(), gw, gh, gw, scale, scale, text[i]);
            int ox = static_cast<int>(std::lround(cursor)) + x0;
            int oy = baseline + y0 + 1;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x)
                {
                    unsigned char v = glyph[static_cast<size_t>(y) * gw + x];
                    if (crisp)
                        v = v >= 110 ? 255 : 0;
                    if (v > 0)
                        out.blend(ox + x, oy + y,
                                  Palette::withAlpha(color, static_cast<uint8_t>(v * color.a / 255)));
                }
        }
        // Advance and kerning repeat the measuring pass exactly, so glyphs land within the width
        // computed above.
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        cursor += advance * scale;
        if (i + 1 < text.size())
            cursor += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
    }
    return out;
}
} // namespace artgen
