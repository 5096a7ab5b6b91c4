/*
 * Bakes one TrueType font into a single RGBA PNG page plus a BMFont text descriptor. bake loads
 * the font, derives scale, baseline and line height from the vertical metrics, and widens the last
 * two by the outline-plus-shadow padding. It then renders each codepoint into its own tile and
 * packs the tiles onto the smallest square page that holds them. It copies the tiles in, writes
 * the PNG, and only then writes the descriptor that names it. loadFont must succeed before
 * renderGlyph or writeDescriptor run, because both read the `font` member, which points into
 * `fontData`.
 */
#include "FontBaker.h"

#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace fontgen
{
namespace
{
constexpr int SPACING = 2; // empty pixels between glyphs on the page, so mipmaps do not bleed
// pack tries square pages of 256, 512, 1024 and then 2048; a set that does not fit 2048 fails the
// bake.
constexpr int MAX_PAGE = 2048;

// Largest coverage within the radius: the outline grows the glyph's shape by that many pixels.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& coverage, int w, int h, int radius)
{
    // Pixels with no coverage anywhere within the radius stay 0.
    std::vector<uint8_t> out(coverage.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t best = 0;
            // Brute force: every pixel scans a (2r+1)² square, so radius 3 means 49 lookups per
            // pixel.
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                {
                    int sx = x + dx;
                    int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Half a pixel of slack rounds the disc out. With radius 3, offset (3,1) has
                    // d≈3.16 and is kept, while (3,2) has d≈3.61 and is skipped.
                    if (d > radius + 0.5f)
                        continue;
                    // Soften the rim of the disc by its distance, so the outline is anti-aliased too.
                    float edge = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    // With radius 3 and d≈3.16, edge is about 0.34, so a fully covered neighbour
                    // contributes 86 rather than 255.
                    best = std::max(best, static_cast<uint8_t>(coverage[sy * w + sx] * edge));
                }
            out[y * w + x] = best;
        }
    return out;
}
} // namespace

bool FontBaker::loadFont(const std::string& path)
{
    // Binary mode, so the font bytes reach stb_truetype unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "fontgen: cannot open %s\n", path.c_str());
        return false;
    }
    // stbtt_fontinfo keeps pointers into this buffer, so fontData must stay untouched while `font`
    // is used.
    fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file is rejected before its data pointer reaches stb. Index 0 picks the first font
    // of a collection.
    if (fontData.empty() ||
        !stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0)))
    {
        std::fprintf(stderr, "fontgen: %s is not a TrueType font\n", path.c_str());
        return false;
    }
    return true;
}

FontBaker::Glyph FontBaker::renderGlyph(int codepoint, const Options& options, float scale,
                                        int baseline) const
{
    Glyph g;
    g.codepoint = codepoint;
    int advance = 0, bearing = 0;
    // The advance and bearing come back in font units and are scaled below.
    stbtt_GetCodepointHMetrics(&font, codepoint, &advance, &bearing);
    // The outline takes room on both sides; the advance grows by it so neighbours' outlines do not bite.
    g.xAdvance = static_cast<int>(std::lround(advance * scale)) + options.outline;

    int x0, y0, x1, y1;
    // The box is relative to the baseline, with y growing downwards, so y0 is negative for parts
    // above the baseline.
    stbtt_GetCodepointBitmapBox(&font, codepoint, scale, scale, &x0, &y0, &x1, &y1);
    int gw = x1 - x0;
    int gh = y1 - y0;
    // Glyphs with no pixels, such as space, keep width, height and rgba empty but still carry
    // their advance. They are still packed as a SPACING-sized rect.
    if (gw <= 0 || gh <= 0)
        return g;
    // The outline grows the shape by `outline` on each side, and the shadow shifts it down-right
    // by `shadow`. For the text font, 3+2 gives pad 5, so a 20×30 glyph gets a 30×40 tile.
    int pad = options.outline + options.shadow;
    int w = gw + 2 * pad;
    int h = gh + 2 * pad;
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
    // The glyph is drawn at (pad, pad) with row stride w, leaving a zero margin for the dilation
    // and the shadow to spread into.
    stbtt_MakeCodepointBitmap(&font, &coverage[pad * w + pad], gw, gh, w, scale, scale, codepoint);
    // With no outline the rim equals the coverage, so the rim only shows through the shadow
    // offset.
    std::vector<uint8_t> rim = options.outline > 0 ? dilate(coverage, w, h, options.outline) : coverage;

    g.width = w;
    g.height = h;
    // The tile starts pad pixels left of the glyph box and is then nudged right by half the
    // outline, integer division, so outline 3 moves it by 1.
    g.xOffset = x0 - pad + options.outline / 2;
    // The offset is measured from the top of the line: the baseline, which already includes pad,
    // plus the negative y0, minus the top padding.
    g.yOffset = baseline + y0 - pad;
    g.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float fill = coverage[y * w + x] / 255.0f;
            float edge = rim[y * w + x] / 255.0f;
            // The shadow samples the rim shifted up-left, so a dark copy appears down-right. Rows
            // and columns nearer the edge than `shadow` have no source and keep only their own
            // rim.
            if (options.shadow > 0 && x >= options.shadow && y >= options.shadow)
                edge = std::max(edge, rim[(y - options.shadow) * w + x - options.shadow] / 255.0f);
            // White face over a black rim: the face takes the label's colour, the rim stays dark.
            float alpha = fill + edge * (1 - fill);
            // Shade runs from 1 at the glyph's top row to 1-gradient at its bottom row, clamped so
            // padding rows take the end values. The title's 0.35 leaves its feet at 0.65
            // brightness.
            float shade = 1.0f - options.gradient *
                                     std::clamp(static_cast<float>(y - pad) / std::max(1, gh), 0.0f, 1.0f);
            // Grey is stored unpremultiplied, so a pixel covered only by rim is black. Fill 0.5
            // over full rim gives grey 0.5·shade. Alpha 0 skips the division.
            float grey = alpha > 0 ? fill * shade / alpha : 0;
            uint8_t* p = &g.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(grey * 255));
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return g;
}

bool FontBaker::pack(std::vector<Glyph>& glyphs, int& pageWidth, int& pageHeight) const
{
    for (int size = 256; size <= MAX_PAGE; size *= 2)
    {
        // The rects are rebuilt on every attempt because packing writes positions and the
        // was_packed flag into them.
        std::vector<stbrp_rect> rects(glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            rects[i].id = static_cast<int>(i);
            // The SPACING extra, with the glyph placed SPACING/2 in, leaves 1 empty pixel on each
            // side, so 2 between neighbours.
            rects[i].w = glyphs[i].width + SPACING;
            rects[i].h = glyphs[i].height + SPACING;
        }
        // One node per page column.
        std::vector<stbrp_node> nodes(size);
        stbrp_context context;
        stbrp_init_target(&context, size, size, nodes.data(), static_cast<int>(nodes.size()));
        // The call returns false when any rect failed to fit, and the whole set is then retried on
        // the next larger page.
        if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())))
            continue;
        for (const stbrp_rect& r : rects)
        {
            // `id` maps each placed rect back to its glyph.
            glyphs[r.id].x = r.x + SPACING / 2;
            glyphs[r.id].y = r.y + SPACING / 2;
        }
        pageWidth = size;
        pageHeight = size;
        return true;
    }
    std::fprintf(stderr, "fontgen: glyphs do not fit a %d x %d page\n", MAX_PAGE, MAX_PAGE);
    return false;
}

// Writes the BMFont text lines info, common, page, chars and kernings. The page file name here
// must match the PNG name bake writes.
bool FontBaker::writeDescriptor(const Options& options, const std::vector<Glyph>& glyphs, float scale,
                                int lineHeight, int baseline, int pageWidth, int pageHeight,
                                const std::string& outFolder) const
{
    std::string path = outFolder + "/" + options.name + ".fnt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
    {
        std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
        return false;
    }
    // `size` is pixelHeight truncated to an int, so 44.7 would be written as 44.
    std::fprintf(out,
                 "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                 "padding=0,0,0,0 spacing=%d,%d outline=%d\n",
                 options.name.c_str(), static_cast<int>(options.pixelHeight), SPACING, SPACING,
                 options.outline);
    std::fprintf(out,
                 "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
                 "greenChnl=0 blueChnl=0 outline=%d\n",
                 lineHeight, baseline, pageWidth, pageHeight, options.outline);
    std::fprintf(out, "page id=0 file=\"%s_0.png\"\n", options.name.c_str());
    std::fprintf(out, "chars count=%zu\n", glyphs.size());
    for (const Glyph& g : glyphs)
        std::fprintf(
            out, "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            g.codepoint, g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.xAdvance);

    // Every ordered pair is looked up, so the default 95 glyphs give 9025 lookups. Only non-zero
    // amounts are kept, and they are collected first because their count is printed before them.
    std::vector<std::string> kernings;
    for (const Glyph& a : glyphs)
        for (const Glyph& b : glyphs)
        {
            int amount = static_cast<int>(
                std::lround(stbtt_GetCodepointKernAdvance(&font, a.codepoint, b.codepoint) * scale));
            if (amount != 0)
                kernings.push_back("kerning first=" + std::to_string(a.codepoint) + " second=" +
                                   std::to_string(b.codepoint) + " amount=" + std::to_string(amount));
        }
    std::fprintf(out, "kernings count=%zu\n", kernings.size());
    for (const std::string& k : kernings)
        std::fprintf(out, "%s\n", k.c_str());
    // Write errors are read before closing, and a failed fclose also fails the call, since
    // flushing the buffer can fail there.
    bool ok = std::ferror(out) == 0;
    ok = (std::fclose(out) == 0) && ok;
    return ok;
}

bool FontBaker::bake(const Options& options, const std::string& outFolder)
{
    if (!loadFont(options.fontPath))
        return false;
    float scale = stbtt_ScaleForPixelHeight(&font, options.pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    int pad = options.outline + options.shadow;
    // The baseline sits pad pixels below the scaled ascent to make room above the tallest glyph.
    // An ascent scaling to 34 px with pad 5 gives 39.
    int baseline = static_cast<int>(std::lround(ascent * scale)) + pad;
    // Descent is negative, so ascent minus descent is the full height. The padding is added top
    // and bottom.
    int lineHeight = static_cast<int>(std::lround((ascent - descent + gap) * scale)) + 2 * pad;

    std::vector<Glyph> glyphs;
    // The range is inclusive, so 32..126 gives 95 glyphs, and codepoints without pixels are kept
    // too.
    for (int c = options.firstChar; c <= options.lastChar; ++c)
        glyphs.push_back(renderGlyph(c, options, scale, baseline));
    int pageWidth = 0, pageHeight = 0;
    if (!pack(glyphs, pageWidth, pageHeight))
        return false;

    // The page starts zeroed, so every gap is transparent black.
    std::vector<uint8_t> page(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.height; ++y)
            std::copy_n(&g.rgba[static_cast<size_t>(y) * g.width * 4], g.width * 4,
                        &page[(static_cast<size_t>(g.y + y) * pageWidth + g.x) * 4]);
    std::string pagePath = outFolder + "/" + options.name + "_0.png";
    // The row stride is pageWidth·4 bytes, since the page is tightly packed RGBA.
    if (!stbi_write_png(pagePath.c_str(), pageWidth, pageHeight, 4, page.data(), pageWidth * 4))
    {
        std::fprintf(stderr, "fontgen: cannot write %s\n", pagePath.c_str());
        return false;
    }
    // The descriptor is written only after the page PNG exists.
    return writeDescriptor(options, glyphs, scale, lineHeight, baseline, pageWidth, pageHeight, outFolder);
}
} // namespace fontgen
