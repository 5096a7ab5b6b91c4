/*
 * Paints the foreground terrain and the dim back walls at logical size, then enlarges each by
 * Grid::PIXEL. rockBlock and groundBlock build solid blocks from whole tiles. Each gets a base
 * fill or noise soil, a lit top band, and a shade that deepens downward through
 * darkenTowardsBottom. Their side edges are chosen so pieces placed next to each other join
 * without a seam. backGrass and backStone take their sizes in screen pixels and divide them down.
 * paint renders every named picture into the AssetSet with seeds handed out in order.
 */
#include "TerrainPainter.h"

#include "Grid.h"
#include "Masonry.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace artgen
{
namespace
{
// Moss creeping over the top edge, with drips down the face; light catches its upper rim.
void addMoss(Canvas& c, Noise& noise, int top)
{
    int w = c.width();
    for (int x = 0; x < w; ++x)
    {
        // Each column gets 2 or 3 rows of moss, and 12% of columns add rangeInt(2, 5) rows more as
        // a drip.
        int depth = 2 + (noise.chance(0.5f) ? 1 : 0);
        if (noise.chance(0.12f))
            depth += noise.rangeInt(2, 5);
        // Stops above the last row, so the bottom edge is never mossed. Example: depth 3 from top
        // 1 gives rows 1, 2 and 3 in MOSS[3], MOSS[2] and MOSS[1]; a drip of depth 5 ends in
        // MOSS[0].
        for (int y = top; y < top + depth && y < c.height() - 1; ++y)
        {
            Rgba tone = (y == top) ? Palette::MOSS[3] : (y < top + 2 ? Palette::MOSS[2] : Palette::MOSS[1]);
            if (y == top + depth - 1 && depth > 3)
                tone = Palette::MOSS[0];
            c.set(x, y, tone);
        }
    }
}

// Scales every opaque, non-ink pixel by 1 - strength*y/h, so row 0 keeps its colour and ink
// outlines stay pure. With strength 0.25 and h = 20, row 10 is scaled by 0.875.
void darkenTowardsBottom(Canvas& c, float strength)
{
    for (int y = 0; y < c.height(); ++y)
    {
        float f = 1.0f - strength * static_cast<float>(y) / c.height();
        for (int x = 0; x < c.width(); ++x)
        {
            Rgba p = c.get(x, y);
            if (p.a > 0 && p != Palette::INK)
                c.set(x, y, Palette::scale(p, f));
        }
    }
}
} // namespace

Canvas TerrainPainter::rockBlock(int widthTiles, int heightTiles, uint32_t seed)
{
    int w = widthTiles * Grid::TILE_LOGICAL;
    int h = heightTiles * Grid::TILE_LOGICAL;
    Canvas c(w, h);
    // Fills rows 1 to h-2 across the full width; the first and last rows are left clear.
    c.fillRect(0, 1, w, h - 2, Palette::STONE[2]);
    Masonry::paint(c, {Palette::STONE, 6, 0.14f, true}, seed);
    // The sides end in a mortar joint rather than an ink line, so blocks set side by side read as one wall.
    for (int y = 1; y < h - 1; ++y)
    {
        c.set(0, y, Palette::STONE[0]);
        c.set(w - 1, y, Palette::STONE[0]);
    }
    // Shading runs before the moss, so the moss keeps its own tones instead of being darkened.
    darkenTowardsBottom(c, 0.25f);
    // The moss draws from its own Noise stream rather than from the seed handed to Masonry.
    Noise noise(seed ^ 0x5a5a);
    addMoss(c, noise, 1);
    c.outline(Palette::INK);
    // All painting happens at logical size; the result is enlarged by Grid::PIXEL only at the end.
    return c.scaled(Grid::PIXEL);
}

Canvas TerrainPainter::groundBlock(int widthTiles, int heightTiles, uint32_t seed)
{
    int w = widthTiles * Grid::TILE_LOGICAL;
    int h = heightTiles * Grid::TILE_LOGICAL;
    // One Noise feeds the soil, the stones and the top band in turn, so changing the order or
    // number of draws alters everything drawn after.
    Noise noise(seed);
    Canvas c(w, h);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
        {
            float n = noise.fractal(x * 0.18f, y * 0.3f, 3);
            // Three soil tones come from noise bands: below 0.42, below 0.62, and the rest.
            int t = n < 0.42f ? 0 : (n < 0.62f ? 1 : 2);
            c.set(x, y, Palette::EARTH[t]);
        }
    // Stones buried in the soil, each lit from the top left.
    Canvas stones(w, h);
    // The stones go on their own canvas so bevel touches only them before they are drawn over the
    // soil. Example: a 40 x 20 logical canvas gets 40*20/150 = 5 stones.
    int count = w * h / 150;
    for (int i = 0; i < count; ++i)
    {
        float sx = noise.range(3, w - 3);
        // sy starts at 6, which keeps stone centres below the trodden band painted at rows 1 to 3.
        float sy = noise.range(6, h - 3);
        float r = noise.range(1.0f, 2.2f);
        stones.fillEllipse(sx, sy, r * 1.3f, r, Palette::STONE[1]);
    }
    stones.bevel(Palette::STONE[3], Palette::STONE[0]);
    c.draw(stones, 0, 0);
    // Packed, trodden top: the surface a runner stands on must read at a glance.
    for (int x = 1; x < w - 1; ++x)
    {
        // Row 1 is the lightest earth and row 2 the next, with 10% of columns showing a pale
        // pebble instead; row 3 mixes two tones.
        c.set(x, 1, Palette::EARTH[3]);
        c.set(x, 2, Palette::EARTH[2]);
        c.set(x, 3, noise.chance(0.3f) ? Palette::EARTH[2] : Palette::EARTH[1]);
        if (noise.chance(0.1f))
            c.set(x, 2, Palette::STONE[3]);
    }
    // Darkening comes after the top band and the stones, so they fade with depth too.
    darkenTowardsBottom(c, 0.35f);
    // Ink above and below, but only dark soil at the sides, so ground pieces laid end to end show no seam.
    for (int x = 0; x < w; ++x)
    {
        c.set(x, 0, Palette::INK);
        c.set(x, h - 1, Palette::INK);
    }
    for (int y = 1; y < h - 1; ++y)
    {
        // Side columns copy their inner neighbour at 80%, after the darkening, so each edge
        // follows the shade of its row.
        c.set(0, y, Palette::scale(c.get(1, y), 0.8f));
        c.set(w - 1, y, Palette::scale(c.get(w - 2, y), 0.8f));
    }
    return c.scaled(Grid::PIXEL);
}

Canvas TerrainPainter::backGrass(int width, int height, uint32_t seed)
{
    Noise noise(seed);
    // Sizes come in screen pixels; the canvas is Grid::PIXEL times smaller in each direction and
    // is scaled back up on return.
    Canvas c(width / Grid::PIXEL, height / Grid::PIXEL);
    int w = c.width();
    int h = c.height();
    for (int x = 0; x < w; ++x)
    {
        float tall = noise.fractal(x * 0.2f, 0, 2);
        // Blade height is a smooth noise along x times 0.9h, plus rangeInt(0, 3) rows of jitter.
        int blade = static_cast<int>(tall * h * 0.9f) + noise.rangeInt(0, 3);
        for (int y = h - blade; y < h; ++y)
        {
            // The top two rows of a blade take NIGHT[4], then NIGHT[3] down to the middle of the
            // blade, then NIGHT[2] below that; each is mixed with MOSS[0] at 0.35.
            Rgba tone = y < h - blade + 2 ? Palette::NIGHT[4]
                                          : (y < h - blade / 2 ? Palette::NIGHT[3] : Palette::NIGHT[2]);
            c.set(x, y, Palette::mix(tone, Palette::MOSS[0], 0.35f));
        }
    }
    return c.scaled(Grid::PIXEL);
}

Canvas TerrainPainter::backStone(int width, int height, uint32_t seed)
{
    Noise noise(seed);
    Canvas c(width / Grid::PIXEL, height / Grid::PIXEL);
    int w = c.width();
    int h = c.height();
    // A ruined wall: its top edge is broken.
    for (int x = 0; x < w; ++x)
    {
        // Each column's top is a noise value times 0.45h, which gives the broken outline.
        // Everything below it is filled before Masonry adds the stones.
        int top = static_cast<int>(noise.fractal(x * 0.12f, 3, 3) * h * 0.45f);
        for (int y = top; y < h; ++y)
            c.set(x, y, Palette::NIGHT[3]);
    }
    // RAMP copies the five NIGHT tones into a local array for the Masonry style.
    static constexpr Rgba RAMP[5] = {Palette::NIGHT[0], Palette::NIGHT[1], Palette::NIGHT[2],
                                     Palette::NIGHT[3], Palette::NIGHT[4]};
    Masonry::paint(c, {RAMP, 8, 0.1f, true}, seed + 1);
    return c.scaled(Grid::PIXEL);
}

void TerrainPainter::paint(AssetSet& assets)
{
    struct Block
    {
        const char* name;
        int w, h;
    };
    // Rock tiles, in grid tiles of 80 px.
    static constexpr Block ROCKS[] = {{"rock01.png", 1, 1}, {"rock02.png", 2, 1}, {"rock03.png", 3, 1},
                                      {"rock04.png", 4, 1}, {"rock05.png", 1, 2}, {"rock06.png", 1, 3},
                                      {"rock07.png", 1, 4}, {"rock08.png", 2, 2}, {"rock09.png", 6, 1},
                                      {"rock10.png", 2, 3}, {"rock11.png", 3, 2}, {"rock12.png", 8, 1},
                                      {"rock13.png", 4, 4}, {"rock3x3.png", 3, 3}};
    // The 14 rocks get seeds 100 to 113 and the four grounds 114 to 117, so adding or moving an
    // entry reseeds every picture after it.
    uint32_t seed = 100;
    for (const Block& b : ROCKS)
        assets.addPicture(b.name, rockBlock(b.w, b.h, seed++));
    static constexpr Block GROUNDS[] = {{"grassless02.png", 2, 2},
                                        {"grassless03.png", 3, 2},
                                        {"grassless10.png", 10, 2},
                                        {"grassless13.png", 13, 3}};
    for (const Block& b : GROUNDS)
        assets.addPicture(b.name, groundBlock(b.w, b.h, seed++));

    assets.addPicture("back-grass01.png", backGrass(320, 80, 200));
    assets.addPicture("back-grass02.png", backGrass(240, 120, 201));
    assets.addPicture("back-stone01.png", backStone(240, 240, 202));
    assets.addPicture("back-stone02.png", backStone(400, 320, 203));
    // The black tile is made at full Grid::TILE size and is not scaled.
    Canvas black(Grid::TILE, Grid::TILE);
    black.clear(Palette::INK);
    assets.addPicture("bg-tile-black.png", black);
}
} // namespace artgen
