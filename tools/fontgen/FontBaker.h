#pragma once

#include <stb/stb_truetype.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen
{
// Bakes a TrueType font into one glyph page and a BMFont text descriptor.
// Glyphs are white with a black outline (and optional drop shadow), so a label's colour tints the face
// while the outline keeps it readable over any background.
class FontBaker
{
public:
    struct Options
    {
        std::string fontPath;
        std::string name;       // descriptor is name + ".fnt", page is name + "_0.png"
        float pixelHeight = 44; // ascent to descent
        int outline = 3;        // outline radius in pixels
        int shadow = 0;         // drop shadow offset down-right in pixels
        float gradient = 0;     // how much darker the bottom of each glyph is (0..1)
        int firstChar = 32;
        int lastChar = 126;
    };

    bool bake(const Options& options, const std::string& outFolder);

private:
    struct Glyph
    {
        int codepoint = 0;
        int width = 0, height = 0;
        int xOffset = 0, yOffset = 0, xAdvance = 0;
        int x = 0, y = 0;
        std::vector<uint8_t> rgba;
    };

    bool loadFont(const std::string& path);
    Glyph renderGlyph(int codepoint, const Options& options, float scale, int baseline) const;
    bool pack(std::vector<Glyph>& glyphs, int& pageWidth, int& pageHeight) const;
    bool writeDescriptor(const Options& options, const std::vector<Glyph>& glyphs, float scale,
                         int lineHeight, int baseline, int pageWidth, int pageHeight,
                         const std::string& outFolder) const;

    std::vector<unsigned char> fontData;
    stbtt_fontinfo font{};
};
} // namespace fontgen
