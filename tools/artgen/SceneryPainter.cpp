/*
 * Paints the forest scenery pictures and registers them in an AssetSet under fixed names and fixed
 * seeds. Each painter draws on a canvas P times smaller than asked and returns it scaled back up
 * by P, and its Noise is seeded from the argument, so each picture comes out the same on every
 * run. Background pieces use dark NIGHT tones, foliage() colours and Masonry texture; the overlays
 * are filled with FRONT and finished with a bevel in FRONT_RIM and INK. trilithon and ritualPlace
 * reuse standingStone, shrinking its scaled result back to canvas pixels before drawing it in.
 */
#include "SceneryPainter.h"

#include "Grid.h"
#include "Masonry.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace artgen
{
namespace
{
constexpr int P = Grid::PIXEL;
constexpr float PI = 3.14159265f;

// Background foliage: a cold blue-green, lighter where the moon (top left) catches it.
Rgba foliage(int step, float shade)
{
    // A NIGHT step mixed with the darkest moss at weight 0.35, then scaled by shade, so a lower
    // shade gives a darker tree of the same hue.
    Rgba base = Palette::mix(Palette::NIGHT[step], Palette::MOSS[0], 0.35f);
    return Palette::scale(base, shade);
}

// Near-black for things in front of the runner; a hint of green keeps them from being holes.
const Rgba FRONT = Palette::mix(Palette::INK, Palette::MOSS[0], 0.3f);
const Rgba FRONT_RIM = Palette::mix(Palette::INK, Palette::MOSS[1], 0.55f);

// Clumps of needles and leaves: a broad moonlit rim towards the top left, speckled clumps inside,
// shade towards the bottom right. Flat fills read as cardboard cut-outs.
void foliageShade(Canvas& c, uint32_t seed, Rgba light, Rgba mid, Rgba dark)
{
    // The Noise built here is used only for its smooth value field, so the clump pattern follows
    // the seed and the pixel position.
    Noise n(seed);
    // Openness is read from an untouched copy, so pixels recoloured earlier in the pass never
    // change the neighbour tests of later ones.
    Canvas copy = c;
    // Anything outside the canvas counts as open, so shapes touching an edge get a rim or shade
    // along it.
    auto open = [&copy](int x, int y) { return !copy.inside(x, y) || copy.get(x, y).a == 0; };
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
        {
            if (open(x, y))
                continue;
            float clump = n.value(x * 0.3f, y * 0.3f);
            // Rim first: a transparent pixel one or two steps up-left makes a two-pixel lit edge,
            // light or mid by the noise; only if that fails does an open pixel down-right darken
            // it, and deep inside only a sparse checkerboard where the noise exceeds 0.68 gets the
            // mid tone.
            if (open(x - 1, y - 1) || open(x - 2, y - 2))
                c.set(x, y, clump > 0.4f ? light : mid);
            else if (open(x + 1, y + 1) || open(x + 2, y + 2))
                c.set(x, y, dark);
            else if (clump > 0.68f && (x + y) % 2 == 0)
                c.set(x, y, mid);
        }
}

// Recursive twig drawing: the angle is counted anticlockwise with y pointing down, so PI / 2 grows
// straight up.
void branch(Canvas& c, Noise& n, float x, float y, float angle, float length, float thickness, Rgba tone,
            int depth)
{
    float x1 = x + std::cos(angle) * length;
    float y1 = y - std::sin(angle) * length;
    c.line(x, y, x1, y1, tone, thickness);
    // Stops after depth further levels or once a segment is shorter than 3 pixels; with depth 4
    // that is at most five levels and 1 + 3 + 9 + 27 + 81 = 121 segments.
    if (depth <= 0 || length < 3)
        return;
    int forks = n.rangeInt(2, 3);
    for (int i = 0; i < forks; ++i)
    {
        // Forks alternate sides, 0.3 to 0.8 radians each way; each child is 55 to 75 percent as
        // long and 65 percent as thick, but never thinner than 1.
        float spread = n.range(0.3f, 0.8f) * (i % 2 ? 1.0f : -1.0f);
        branch(c, n, x1, y1, angle + spread, length * n.range(0.55f, 0.75f),
               std::max(1.0f, thickness * 0.65f), tone, depth - 1);
    }
}
} // namespace

Canvas SceneryPainter::pine(int width, int height, uint32_t seed, float shade)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    float cx = w / 2.0f;
    // A trunk 3 pixels wide showing in the bottom fifth below the needles.
    c.fillRect(static_cast<int>(cx) - 1, h - h / 5, 3, h / 5, Palette::scale(Palette::NIGHT[1], shade));
    // On a canvas 140 tall there are max(3, 6) = 6 tiers, each step 0.78 * 140 / 6 = 18.2 apart;
    // tier 0 spans y 2 to 32.9 and tier 5 spans 93 to 123.9, so tiers overlap and their half
    // widths grow from 0.42 to the full w / 2 - 1.
    int tiers = std::max(3, h / 22);
    for (int t = 0; t < tiers; ++t)
    {
        float top = 2 + t * (h * 0.78f / tiers);
        float bottom = top + h * 0.78f / tiers * 1.7f;
        float half = (w / 2.0f - 1) * (0.3f + 0.7f * (t + 1) / tiers);
        // A tier: apex, then a ragged lower edge of needles from right to left.
        std::vector<Point> pts{{cx, top}, {cx + half, bottom}};
        int teeth = std::max(3, static_cast<int>(half / 2));
        for (int i = 1; i < teeth * 2; ++i)
        {
            float x = cx + half - i * half / teeth;
            // Odd points rise by 1.5 to 3 pixels, giving the sawtooth of needle tips along each
            // tier's lower edge.
            pts.push_back({x, bottom - ((i % 2) ? n.range(1.5f, 3.0f) : 0.0f)});
        }
        pts.push_back({cx - half, bottom});
        c.fillPolygon(pts, foliage(2, shade));
    }
    foliageShade(c, seed, foliage(4, shade), foliage(3, shade), foliage(1, shade));
    return c.scaled(P);
}

Canvas SceneryPainter::deadTree(int width, int height, uint32_t seed, float shade)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    Rgba bark = Palette::scale(Palette::NIGHT[2], shade);
    // A tapering trunk, 8 pixels wide at the ground and 3 at 45 percent of the height.
    c.fillPolygon({{w / 2.0f - 4, static_cast<float>(h)},
                   {w / 2.0f + 4, static_cast<float>(h)},
                   {w / 2.0f + 1.5f, h * 0.45f},
                   {w / 2.0f - 1.5f, h * 0.45f}},
                  bark);
    // One near-vertical main limb with four fork levels and two shorter side limbs pointing
    // up-left (0.8 PI) and up-right (0.2 PI).
    branch(c, n, w / 2.0f, h * 0.5f, PI / 2 + n.range(-0.15f, 0.15f), h * 0.22f, 3, bark, 4);
    branch(c, n, w / 2.0f, h * 0.62f, PI * 0.8f, h * 0.16f, 2, bark, 3);
    branch(c, n, w / 2.0f, h * 0.58f, PI * 0.2f, h * 0.18f, 2, bark, 3);
    c.bevel(Palette::withAlpha(Palette::scale(Palette::NIGHT[4], shade), 230),
            Palette::withAlpha(Palette::NIGHT[0], 150));
    return c.scaled(P);
}

Canvas SceneryPainter::bush(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    // w / 3 overlapping circles, each centred between 15 and 85 percent of the width with a radius
    // of 20 to 45 percent of the height; their centres sit between half and 1.1 radii above the
    // bottom, so most cross the bottom row.
    for (int i = 0; i < w / 3; ++i)
    {
        float x = n.range(w * 0.15f, w * 0.85f);
        float r = n.range(h * 0.2f, h * 0.45f);
        float y = h - r * n.range(0.5f, 1.1f);
        c.fillCircle(x, y, r, foliage(2, 1.0f));
    }
    // Clears the two lowest rows before shading, so the bush ends in a straight cut and the rule
    // that darkens pixels above open ones shades that base.
    c.clearRect(0, h - 2, w, 2);
    foliageShade(c, seed, foliage(4, 1.0f), foliage(3, 1.0f), foliage(1, 1.0f));
    return c.scaled(P);
}

Canvas SceneryPainter::cliff(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    std::vector<Point> pts{{0, static_cast<float>(h)}};
    // A profile point every 4 pixels: at f = 0 the top is 0.65 h, the peak near f = 0.56 reaches
    // about 0.10 h, and at f = 1 it falls back to about 0.48 h, each jittered by 3 pixels and kept
    // at least 2 below the top edge.
    for (int x = 0; x <= w; x += 4)
    {
        float f = static_cast<float>(x) / w;
        float top = h * (0.65f - 0.55f * std::sin(f * PI * 0.9f)) + n.range(-3, 3);
        pts.push_back({static_cast<float>(x), std::max(2.0f, top)});
    }
    // Closes the polygon down the right side back to the bottom.
    pts.push_back({static_cast<float>(w), static_cast<float>(h)});
    c.fillPolygon(pts, Palette::NIGHT[2]);
    // Darker and flatter than any foreground rock, so it never reads as something to stand on.
    static constexpr Rgba RAMP[5] = {Palette::NIGHT[0], Palette::NIGHT[1], Palette::NIGHT[1],
                                     Palette::NIGHT[2], Palette::NIGHT[3]};
    Masonry::paint(c, {RAMP, 14, 0.06f, true}, seed);
    return c.scaled(P);
}

Canvas SceneryPainter::standingStone(int width, int height, uint32_t seed, bool rune)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    float w = static_cast<float>(c.width());
    float h = static_cast<float>(c.height());
    // An irregular six-sided slab, wide at the base with a lopsided tip; the two jittered corners
    // differ per seed.
    c.fillPolygon({{1, h},
                   {w - 1, h},
                   {w - 2 + n.range(-1, 0), h * 0.3f},
                   {w * 0.6f, 1},
                   {w * 0.3f, 2},
                   {2 + n.range(0, 1), h * 0.25f}},
                  Palette::NIGHT[3]);
    static constexpr Rgba RAMP[5] = {Palette::NIGHT[1], Palette::NIGHT[2], Palette::NIGHT[3],
                                     Palette::NIGHT[3], Palette::NIGHT[5]};
    Masonry::paint(c, {RAMP, 14, 0.1f, true}, seed);
    if (rune)
    {
        // A faint carved sign that still glows: somebody used this place not long ago.
        Rgba glow = Palette::withAlpha(Palette::CYAN[2], 200);
        // Four strokes about the stone's centre: a vertical bar, a chevron at its top and a
        // crossbar near its foot.
        float cx = w / 2;
        float cy = h * 0.45f;
        c.line(cx, cy - 5, cx, cy + 5, glow);
        c.line(cx - 3, cy - 2, cx, cy - 5, glow);
        c.line(cx + 3, cy - 2, cx, cy - 5, glow);
        c.line(cx - 3, cy + 3, cx + 3, cy + 3, glow);
    }
    // The outline comes after the rune, so it follows the stone's silhouette only.
    c.outline(Palette::withAlpha(Palette::NIGHT[0], 200));
    return c.scaled(P);
}

Canvas SceneryPainter::trilithon(int width, int height, uint32_t seed)
{
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    // Stones are asked for in full-size units and come back scaled by P, so the shrink calls
    // return them to canvas pixels; each is a quarter of the width and stands from y 10 to the
    // bottom.
    Canvas left = standingStone(w * P / 4, (h - 10) * P, seed, true);
    Canvas right = standingStone(w * P / 4, (h - 10) * P, seed + 1, false);
    c.draw(left.shrunk(left.width() / P, left.height() / P), 4, 10);
    c.draw(right.shrunk(right.width() / P, right.height() / P), w - w / 4 - 4, 10);
    // A 12-row lintel across the full width, drawn last so it covers the stone tops from row 10 to
    // 11.
    Canvas lintel(w, 12);
    lintel.fillRect(1, 1, w - 2, 10, Palette::NIGHT[3]);
    static constexpr Rgba RAMP[5] = {Palette::NIGHT[1], Palette::NIGHT[2], Palette::NIGHT[3],
                                     Palette::NIGHT[3], Palette::NIGHT[5]};
    Masonry::paint(lintel, {RAMP, 10, 0.1f, true}, seed + 2);
    lintel.outline(Palette::withAlpha(Palette::NIGHT[0], 200));
    c.draw(lintel, 0, 0);
    return c.scaled(P);
}

Canvas SceneryPainter::canopyOverlay(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    for (int x = 0; x < w; ++x)
    {
        // Each column hangs a fractal-noise length of up to 60 percent of the height plus 2, and
        // about one in three ends in a round clump.
        int hang = static_cast<int>(n.fractal(x * 0.08f, 1, 3) * h * 0.6f) + 2;
        c.fillRect(x, 0, 1, hang, FRONT);
        if (n.chance(0.35f))
            c.fillCircle(static_cast<float>(x), static_cast<float>(hang), n.range(1.5f, 3.5f), FRONT);
    }
    // w / 12 thin strands dropping from 30 to 95 percent of the height, each ending in a small
    // knot.
    for (int i = 0; i < w / 12; ++i)
    {
        float x = n.range(0, static_cast<float>(w));
        float len = n.range(h * 0.3f, h * 0.95f);
        c.line(x, 0, x + n.range(-2, 2), len, FRONT);
        c.fillCircle(x, len, 1.2f, FRONT);
    }
    c.bevel(Palette::withAlpha(FRONT_RIM, 255), Palette::withAlpha(Palette::INK, 255));
    return c.scaled(P);
}

Canvas SceneryPainter::grassOverlay(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    for (int i = 0; i < w * 2; ++i)
    {
        float x = n.range(2, w - 2.0f);
        // Blades thin out towards the sides: the height factor 1 - |x - w / 2| / w is 1 in the
        // middle and about 0.5 at the edges.
        float tall = n.range(h * 0.3f, h * 1.0f) * (1 - std::abs(x - w / 2.0f) / w);
        c.line(x, static_cast<float>(h), x + n.range(-4, 4), h - tall, FRONT);
    }
    c.bevel(FRONT_RIM, Palette::INK);
    return c.scaled(P);
}

Canvas SceneryPainter::fernOverlay(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    float w = static_cast<float>(c.width());
    float h = static_cast<float>(c.height());
    for (int frond = 0; frond < 7; ++frond)
    {
        // Seven fronds fanned evenly from 0.15 PI to 0.85 PI.
        float angle = PI * (0.15f + 0.7f * frond / 6.0f);
        float len = n.range(h * 0.6f, h * 0.95f);
        float px = w / 2;
        float py = h;
        for (int s = 0; s < 14; ++s)
        {
            float t = s / 13.0f;
            // The angle drifts further from vertical along the frond, up to 80 percent of its
            // starting lean, so each frond curls outwards.
            float a = angle + (angle - PI / 2) * t * 0.8f;
            float nx = px + std::cos(a) * len / 13;
            float ny = py - std::sin(a) * len / 13;
            c.line(px, py, nx, ny, FRONT);
            // Leaflets at 1.2 radians each side, shrinking from 5 pixels at the stem to 1 at the
            // tip.
            float leaf = (1 - t) * 4 + 1;
            c.line(nx, ny, nx + std::cos(a + 1.2f) * leaf, ny - std::sin(a + 1.2f) * leaf, FRONT);
            c.line(nx, ny, nx + std::cos(a - 1.2f) * leaf, ny - std::sin(a - 1.2f) * leaf, FRONT);
            px = nx;
            py = ny;
        }
    }
    c.bevel(FRONT_RIM, Palette::INK);
    return c.scaled(P);
}

Canvas SceneryPainter::vineOverlay(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    // A 3-row bar along the top edge, the line the vines hang from.
    c.fillRect(0, 0, w, 3, FRONT);
    for (int v = 0; v < 5; ++v)
    {
        // Five vines spread evenly from x 3 to w - 3, each jittered by 2 pixels.
        float x = 3 + v * (w - 6) / 4.0f + n.range(-2, 2);
        float len = n.range(h * 0.4f, h * 0.98f);
        float px = x;
        for (float y = 0; y < len; y += 1)
        {
            // A sine sway of 2 pixels, phase-shifted per vine; about 18 percent of rows add a leaf
            // to either side.
            float nx = x + std::sin(y * 0.15f + v) * 2;
            c.line(px, y, nx, y + 1, FRONT);
            if (n.chance(0.18f))
                c.fillEllipse(nx + (n.chance(0.5f) ? 2 : -2), y, 1.8f, 1.0f, FRONT);
            px = nx;
        }
    }
    c.bevel(FRONT_RIM, Palette::INK);
    return c.scaled(P);
}

Canvas SceneryPainter::thornOverlay(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    float w = static_cast<float>(c.width());
    float h = static_cast<float>(c.height());
    for (int r = 0; r < 6; ++r)
    {
        // Six stems at random heights within the lower half, each a sine wave of amplitude 3.
        float y = h - n.range(1, h * 0.5f);
        float px = 0;
        float py = y;
        for (float x = 0; x <= w; x += 3)
        {
            float ny = y + std::sin(x * 0.1f + r * 1.7f) * 3;
            c.line(px, py, x, ny, FRONT, 2);
            // About 30 percent of the 3-pixel steps grow an upward thorn of 2 to 4 pixels.
            if (n.chance(0.3f))
                c.line(x, ny, x + n.range(-2, 2), ny - n.range(2, 4), FRONT);
            px = x;
            py = ny;
        }
    }
    // A solid 3-row strip along the bottom edge.
    c.fillRect(0, static_cast<int>(h) - 3, static_cast<int>(w), 3, FRONT);
    c.bevel(FRONT_RIM, Palette::INK);
    return c.scaled(P);
}

Canvas SceneryPainter::light(int size)
{
    // Banded like everything else: four steps of warm light, not a smooth airbrush.
    Canvas c(size / P, size / P);
    float r = c.width() / 2.0f;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
        {
            // Distance from the centre as a fraction of the radius, measured to pixel centres;
            // pixels at 1 or beyond stay transparent.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            if (d >= 1)
                continue;
            // The band is the floor of 4 * (1 - d), giving alpha 10 near the rim and 76 in band 3.
            int band = static_cast<int>((1 - d) * 4.0f);
            c.set(x, y, Palette::withAlpha(Palette::FIRE[3], static_cast<uint8_t>(band * 22 + 10)));
        }
    return c.scaled(P);
}

Canvas SceneryPainter::ritualPlace(uint32_t seed)
{
    Noise n(seed);
    Canvas c(480 / P, 240 / P);
    int w = c.width();
    int h = c.height();
    // A ring of glowing runes on the ground, seen at an angle.
    c.fillEllipse(w / 2.0f, h - 8.0f, w * 0.46f, 7, Palette::withAlpha(Palette::VIOLET[1], 120));
    c.fillEllipse(w / 2.0f, h - 8.0f, w * 0.42f, 5.5f, Palette::withAlpha(Palette::NIGHT[1], 255));
    for (int i = 0; i < 14; ++i)
    {
        float a = i * 2 * PI / 14;
        c.set(static_cast<int>(w / 2.0f + std::cos(a) * w * 0.44f),
              static_cast<int>(h - 8.0f + std::sin(a) * 6.5f), Palette::VIOLET[3]);
    }
    // Stones built at full size and shrunk to canvas pixels, then stood on the left and right with
    // their feet 8 rows above the bottom.
    Canvas stone1 = standingStone(64, 160, seed + 1, true);
    Canvas stone2 = standingStone(56, 128, seed + 2, false);
    c.draw(stone1.shrunk(16, 40), 8, h - 48);
    c.draw(stone2.shrunk(14, 32), w - 22, h - 40);
    // The altar: a slab on two blocks.
    Canvas altar(44, 20);
    altar.fillRect(1, 1, 42, 6, Palette::NIGHT[4]);
    altar.fillRect(5, 7, 10, 12, Palette::NIGHT[3]);
    altar.fillRect(29, 7, 10, 12, Palette::NIGHT[3]);
    static constexpr Rgba RAMP[5] = {Palette::NIGHT[1], Palette::NIGHT[2], Palette::NIGHT[3],
                                     Palette::NIGHT[4], Palette::NIGHT[5]};
    Masonry::paint(altar, {RAMP, 6, 0.1f, true}, seed + 3);
    altar.outline(Palette::NIGHT[0]);
    c.draw(altar, w / 2 - 22, h - 30);
    // Candles and a skull on the slab.
    for (int i = 0; i < 3; ++i)
    {
        // Candle x positions are w / 2 - 16, w / 2 + 4 and w / 2 + 12; the middle one is pushed 6
        // pixels right to make room for the skull.
        int x = w / 2 - 16 + i * 14 + (i == 1 ? 6 : 0);
        c.fillRect(x, h - 36, 2, 5, Palette::BONE[1]);
        c.glow(x + 1.0f, h - 38.0f, 5, Palette::withAlpha(Palette::FIRE[3], 120), 1.5f);
        c.set(x, h - 38, Palette::FIRE[4]);
        c.set(x + 1, h - 37, Palette::FIRE[3]);
    }
    // The skull sits left of centre, with two INK pixels for eye sockets.
    c.fillEllipse(w / 2.0f - 4, h - 34.0f, 3.5f, 3, Palette::BONE[1]);
    c.set(w / 2 - 6, h - 34, Palette::INK);
    c.set(w / 2 - 3, h - 34, Palette::INK);
    return c.scaled(P);
}

Canvas SceneryPainter::torch(bool lit)
{
    Canvas c(80 / P, 160 / P);
    // The glow goes down first so the handle and the flame are drawn over it.
    if (lit)
        c.glow(10, 9, 9, Palette::withAlpha(Palette::FIRE[3], 110), 1.5f);
    Canvas solid(20, 40);
    solid.fillRect(9, 14, 3, 24, Palette::WOOD[2]);
    solid.fillRect(7, 12, 7, 3, Palette::IRON[1]);
    solid.fillRect(8, 24, 5, 2, Palette::IRON[1]);
    solid.bevel(Palette::WOOD[3], Palette::WOOD[0]);
    solid.outline(Palette::INK);
    c.draw(solid, 0, 0);
    // An unlit torch is only the handle, with no flame.
    if (!lit)
        return c.scaled(P);
    c.fillPolygon({{6, 12}, {14, 12}, {13, 7}, {11, 2}, {10, 5}, {8, 4}}, Palette::FIRE[2]);
    c.fillPolygon({{8, 12}, {12, 12}, {11.5f, 8}, {10, 5}, {9, 8}}, Palette::FIRE[3]);
    c.fillRect(9, 10, 2, 2, Palette::FIRE[4]);
    return c.scaled(P);
}

Canvas SceneryPainter::blood(uint32_t seed)
{
    Noise n(seed);
    Canvas c(120 / P, 60 / P);
    // A flat pool, eight droplets scattered around it and a lighter patch inside.
    c.fillEllipse(15, 11, 10, 3.5f, Palette::BLOOD[0]);
    for (int i = 0; i < 8; ++i)
        c.fillCircle(n.range(3, 27), n.range(5, 13), n.range(0.7f, 1.8f), Palette::BLOOD[0]);
    c.fillEllipse(13, 10, 5, 1.5f, Palette::BLOOD[1]);
    return c.scaled(P);
}

void SceneryPainter::paint(AssetSet& assets)
{
    // Each picture has its own seed, so a picture only changes when its own seed or size changes;
    // shade below 1 darkens the trees.
    assets.addPicture("bg-forest01.png", pine(240, 560, 300, 1.0f));
    assets.addPicture("bg-forest02.png", pine(200, 480, 301, 0.85f));
    assets.addPicture("bg-forest03.png", deadTree(280, 520, 302, 1.0f));
    assets.addPicture("bg-forest04.png", deadTree(360, 600, 303, 0.8f));
    assets.addPicture("bg-forest05.png", pine(160, 400, 304, 0.7f));
    assets.addPicture("bg-forest06.png", pine(320, 640, 305, 0.9f));
    assets.addPicture("bg-forest07.png", deadTree(240, 360, 306, 0.9f));
    assets.addPicture("bg-forest08.png", pine(400, 720, 307, 0.75f));
    assets.addPicture("bg-bush01.png", bush(240, 120, 310));
    assets.addPicture("bg-bush02.png", bush(200, 100, 311));
    assets.addPicture("bg-bush03.png", bush(320, 140, 312));
    assets.addPicture("bg-cliff01.png", cliff(800, 640, 313));
    assets.addPicture("bg-lapotne01.png", standingStone(80, 200, 320, true));
    assets.addPicture("bg-lapotne02.png", standingStone(120, 240, 321, false));
    assets.addPicture("bg-lapotne03.png", standingStone(96, 160, 322, false));
    assets.addPicture("bg-lapotne04.png", standingStone(160, 320, 323, true));
    assets.addPicture("bg-lapotne05.png", standingStone(80, 120, 324, false));
    assets.addPicture("bg-lapotne06.png", standingStone(200, 280, 325, true));
    assets.addPicture("bg-lapotne07.png", trilithon(320, 280, 326));
    assets.addPicture("overlay-forest01.png", canopyOverlay(800, 240, 330));
    assets.addPicture("overlay01.png", grassOverlay(240, 80, 331));
    assets.addPicture("overlay02.png", fernOverlay(200, 120, 332));
    assets.addPicture("overlay03.png", vineOverlay(160, 320, 333));
    assets.addPicture("overlay04.png", thornOverlay(320, 100, 334));
    assets.addPicture("light01.png", light(320));
    assets.addPicture("ritual-place.png", ritualPlace(340));
    assets.addPicture("torch.png", torch());
    assets.addPicture("blood.png", blood(341));
}
} // namespace artgen
