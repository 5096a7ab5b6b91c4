#include "PlacePainter.h"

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
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Dusk: violet overhead, orange afterglow at the foot, purple hills and pines.
constexpr Rgba DUSK[7] = {{30, 18, 52, 255},  {52, 26, 76, 255},   {86, 38, 98, 255},   {136, 56, 104, 255},
                          {192, 86, 96, 255}, {236, 134, 86, 255}, {252, 192, 118, 255}};
// Caves: cold blue-brown rock, with cyan and violet glows as the one accent.
constexpr Rgba CAVE[5] = {
    {10, 9, 16, 255}, {20, 17, 28, 255}, {31, 26, 40, 255}, {44, 37, 54, 255}, {62, 54, 74, 255}};
// Castle: a red-purple storm.
constexpr Rgba STORM[6] = {{14, 7, 18, 255},  {26, 10, 28, 255}, {42, 15, 38, 255},
                           {62, 20, 48, 255}, {84, 28, 54, 255}, {110, 40, 60, 255}};
// Dawn over the peaks: deep blue overhead, rose and pale gold at the foot, snow lit pink.
constexpr Rgba DAWN[7] = {{24, 28, 62, 255},   {40, 46, 92, 255},   {70, 70, 124, 255}, {122, 90, 142, 255},
                          {190, 120, 140, 255}, {238, 166, 128, 255}, {255, 216, 160, 255}};
constexpr Rgba WINDOW[2] = {{232, 150, 60, 255}, {255, 220, 130, 255}};

// Bands of a ramp from the top down to the horizon, with an ordered dither at each seam.
void bands(Canvas& c, const Rgba* ramp, int steps, int horizon, float curve)
{
    for (int y = 0; y < c.height(); ++y)
    {
        float f = std::pow(std::min(1.0f, static_cast<float>(y) / horizon), curve) * (steps - 1);
        int step = static_cast<int>(f);
        float frac = f - step;
        for (int x = 0; x < c.width(); ++x)
        {
            int s = step;
            if (frac * 16 > BAYER[y % 4][x % 4] + 0.5f)
                ++s;
            c.set(x, y, ramp[std::min(steps - 1, s)]);
        }
    }
}

// Light from the top left: lit pixels along edges facing up and left, shade down and right.
void rim(Canvas& c, Rgba light, Rgba dark)
{
    c.bevel(light, dark);
}

// A ragged silhouette filled from a top line down to the bottom.
void fillBelow(Canvas& c, const std::vector<float>& top, Rgba tone)
{
    for (int x = 0; x < c.width(); ++x)
        for (int y = std::max(0, static_cast<int>(top[x])); y < c.height(); ++y)
            c.set(x, y, tone);
}

void windowAt(Canvas& c, int x, int y, int w, int h, bool lit)
{
    c.fillRect(x, y, w, h, lit ? WINDOW[0] : STORM[0]);
    if (lit)
    {
        c.fillRect(x, y + h - 1, w, 1, WINDOW[1]);
        c.glow(x + w / 2.0f, y + h / 2.0f, 4, Palette::withAlpha(WINDOW[0], 60), 1.5f);
    }
}

// Ivy and moss over the upper faces of a ruin.
void overgrow(Canvas& c, uint32_t seed, float amount)
{
    Noise n(seed);
    Canvas copy = c;
    Rgba leaf[3] = {Palette::mix(Palette::NIGHT[1], Palette::MOSS[1], 0.55f),
                    Palette::mix(Palette::NIGHT[2], Palette::MOSS[2], 0.55f),
                    Palette::mix(Palette::NIGHT[3], Palette::MOSS[3], 0.5f)};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
        {
            if (copy.get(x, y).a == 0)
                continue;
            bool topEdge = !copy.opaque(x, y - 1) || !copy.opaque(x, y - 2) || !copy.opaque(x, y - 3);
            float v = n.value(x * 0.25f, y * 0.2f);
            if ((topEdge && v > 0.35f) || v > 1 - amount * 0.3f)
                c.set(x, y, v > 0.7f ? leaf[2] : leaf[1]);
        }
    // Tendrils hanging down the faces.
    for (int i = 0; i < c.width() / 10; ++i)
    {
        int x = n.rangeInt(1, c.width() - 2);
        int y = 0;
        while (y < c.height() && copy.get(x, y).a == 0)
            ++y;
        int len = n.rangeInt(4, static_cast<int>(8 + c.height() * amount * 0.4f));
        for (int k = 0; k < len && y + k < c.height(); ++k)
            if (copy.get(x, y + k).a > 0)
                c.set(x + (k / 5) % 2, y + k, leaf[0]);
    }
}
} // namespace

// -- forest at dusk -------------------------------------------------------------------------------------

Canvas PlacePainter::duskSky()
{
    // 256 x 480 logical, drawn like the night sky twice its height but four times its width, carried with
    // the camera: the bands run across, so half the width costs nothing to the eye and halves the file. What
    // must look round (the sun) is painted half as wide. The ground line lies 20 px above its foot, so the
    // afterglow and the low sun sit just over the far hills.
    Canvas c(256, 480);
    Noise n(3000);
    bands(c, DUSK, 7, 470, 1.6f);
    for (int i = 0; i < 60; ++i)
        c.set(n.rangeInt(0, 255), n.rangeInt(0, 200), n.chance(0.3f) ? Palette::BONE[2] : DUSK[3]);
    float sx = 150;
    float sy = 392;
    c.glow(sx, sy, 36, Palette::withAlpha(DUSK[6], 90), 1.4f);
    c.fillEllipse(sx, sy, 8, 16, DUSK[6]);
    c.fillEllipse(sx, sy, 6.5f, 13, Palette::FIRE[4]);
    // Long thin clouds across the glow, lit from below.
    for (int k = 0; k < 14; ++k)
    {
        float cy = n.range(300, 440);
        float cx = n.range(-20, 260);
        float len = n.range(20, 70);
        int t = static_cast<int>(2 + (cy - 300) / 70);
        Rgba tone = DUSK[std::clamp(t, 1, 4)];
        c.fillEllipse(cx, cy, len / 2, 1.6f, tone);
        c.fillRect(static_cast<int>(cx - len / 3), static_cast<int>(cy + 1), static_cast<int>(len * 0.6f), 1,
                   DUSK[std::clamp(t + 1, 2, 5)]);
    }
    return c.scaled(P);
}

Canvas PlacePainter::duskHills(int width, int height, uint32_t seed, Rgba tone, Rgba rimTone)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    std::vector<float> top(w);
    for (int x = 0; x < w; ++x)
    {
        float f = static_cast<float>(x) / w;
        // Rounded hills, lowest at both ends so copies overlap without a seam.
        top[x] = h * (0.9f - 0.55f * std::sin(f * PI) * (0.7f + 0.3f * std::sin(f * PI * 3 + seed))) -
                 n.fractal(x * 0.05f, 0, 3) * 10;
    }
    fillBelow(c, top, tone);
    for (int x = 1; x < w; ++x)
        if (top[x] <= top[x - 1] + 0.5f)
            for (int k = 0; k < 2; ++k)
                c.set(x, static_cast<int>(top[x]) + k, rimTone);
    // Haze darkening towards the foot, dithered.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (c.get(x, y).a > 0 && y > h * 0.7f && BAYER[y % 4][x % 4] < (y - h * 0.7f) / (h * 0.3f) * 10)
                c.set(x, y, Palette::scale(tone, 0.85f));
    return c.scaled(P);
}

Canvas PlacePainter::pineRow(int width, int height, uint32_t seed, Rgba tone, Rgba rimTone)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    c.fillRect(0, h - 8, w, 8, tone);
    for (float x = 2; x < w - 2; x += n.range(5, 11))
    {
        float tall = n.range(h * 0.45f, h * 0.95f);
        float half = tall * 0.2f;
        float base = h - 6.0f;
        // Tiers of needles: a stack of ragged triangles.
        for (int t = 0; t < 4; ++t)
        {
            float y0 = base - tall + t * tall * 0.2f;
            float y1 = y0 + tall * 0.35f;
            float hw = half * (0.45f + 0.2f * t);
            c.fillPolygon({{x, y0}, {x + hw, y1}, {x - hw, y1}}, tone);
        }
        c.fillRect(static_cast<int>(x), static_cast<int>(base - tall * 0.2f), 1,
                   static_cast<int>(tall * 0.2f) + 6, tone);
    }
    // The glow of the sunset catches the left edges.
    Canvas copy = c;
    for (int y = 0; y < h - 8; ++y)
        for (int x = 1; x < w; ++x)
            if (copy.get(x, y).a > 0 && copy.get(x - 1, y).a == 0)
                c.set(x, y, rimTone);
    return c.scaled(P);
}

// -- caves ------------------------------------------------------------------------------------------------

Canvas PlacePainter::caveWall()
{
    // 256 x 240 logical, drawn at four times its size behind the level: natural rock, layered and cracked,
    // darkest high up where the roof closes over.
    Canvas c(256, 240);
    Noise n(3100);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x)
        {
            float strata = std::sin(y * 0.35f + n.fractal(x * 0.03f, y * 0.03f, 3) * 6);
            float v = n.fractal(x * 0.06f, y * 0.1f, 3) * 0.7f + strata * 0.15f + 0.15f;
            v -= (1 - y / 240.0f) * 0.35f;
            float d = (BAYER[y % 4][x % 4] / 16.0f - 0.5f) * 0.12f;
            int t = std::clamp(static_cast<int>((v + d) * 5), 0, 3);
            c.set(x, y, CAVE[t]);
        }
    // Cracks, then a few specks of crystal catching what light there is.
    for (int i = 0; i < 40; ++i)
    {
        float x = n.range(0, 256);
        float y = n.range(0, 240);
        float a = n.range(0, PI);
        c.line(x, y, x + std::cos(a) * n.range(3, 10), y + std::sin(a) * n.range(3, 10), CAVE[0]);
    }
    for (int i = 0; i < 18; ++i)
    {
        int x = n.rangeInt(4, 251);
        int y = n.rangeInt(60, 230);
        Rgba glint = n.chance(0.5f) ? Palette::CYAN[1] : Palette::VIOLET[1];
        c.glow(x + 0.5f, y + 0.5f, 4, Palette::withAlpha(glint, 70), 1.5f);
        c.set(x, y, glint);
    }
    return c.scaled(P);
}

Canvas PlacePainter::stalactites(int width, int height, uint32_t seed, Rgba tone, Rgba rimTone)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    // The roof: a ragged band along the top, with long teeth hanging from it.
    std::vector<float> bottom(w);
    for (int x = 0; x < w; ++x)
    {
        bottom[x] = h * 0.14f + n.fractal(x * 0.06f, 5, 3) * h * 0.12f;
        c.fillRect(x, 0, 1, static_cast<int>(bottom[x]), tone);
    }
    for (float x = 3; x < w - 3; x += n.range(4, 12))
    {
        float len = n.range(h * 0.25f, h * 0.95f);
        float half = n.range(2.0f, 5.5f);
        float top = bottom[static_cast<int>(x)] - 2;
        c.fillPolygon({{x - half, top}, {x + half, top}, {x + half * 0.3f, top + len * 0.6f}, {x, top + len}},
                      tone);
    }
    rim(c, rimTone, Palette::scale(tone, 0.7f));
    // The roof fades into the dark wall above it instead of ending on a straight edge.
    int fade = h / 8;
    for (int y = 0; y < fade; ++y)
        for (int x = 0; x < w; ++x)
            if (BAYER[y % 4][x % 4] >= y * 16 / fade)
                c.set(x, y, Palette::CLEAR);
    return c.scaled(P);
}

Canvas PlacePainter::stalagmites(int width, int height, uint32_t seed, Rgba tone, Rgba rimTone)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    c.fillRect(0, h - 4, w, 4, tone);
    for (float x = 4; x < w - 4; x += n.range(5, 14))
    {
        float tall = n.range(h * 0.25f, h * 0.98f);
        float half = n.range(3.0f, 7.0f) * (0.5f + tall / h);
        c.fillPolygon({{x - half, static_cast<float>(h)},
                       {x + half, static_cast<float>(h)},
                       {x + half * 0.25f, h - tall * 0.55f},
                       {x, h - tall},
                       {x - half * 0.35f, h - tall * 0.5f}},
                      tone);
    }
    rim(c, rimTone, Palette::scale(tone, 0.7f));
    return c.scaled(P);
}

Canvas PlacePainter::caveColumn(int width, int height, uint32_t seed)
{
    // Where a stalactite met its stalagmite: a column from the roof to the floor, pinched in the middle.
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    for (int y = 0; y < h; ++y)
    {
        float f = static_cast<float>(y) / h;
        float half = w * (0.12f + 0.36f * std::pow(std::abs(f - 0.45f) * 2, 1.6f)) + n.range(-0.6f, 0.6f);
        half = std::min(half, w / 2.0f - 1);
        float cx = w / 2.0f + std::sin(f * 5 + seed) * 1.5f;
        c.fillRect(static_cast<int>(cx - half), y, static_cast<int>(half * 2), 1, CAVE[3]);
    }
    for (int y = 0; y < h; y += n.rangeInt(4, 9))
        for (int x = 0; x < w; ++x)
            if (c.get(x, y).a > 0 && n.chance(0.7f))
                c.set(x, y, CAVE[2]);
    rim(c, CAVE[4], CAVE[1]);
    return c.scaled(P);
}

Canvas PlacePainter::crystals(uint32_t seed)
{
    // Glowing crystals growing out of the floor: the caves' one bright accent.
    Noise n(seed);
    Canvas c(40, 40);
    c.glow(20, 30, 20, Palette::withAlpha(Palette::CYAN[2], 90), 1.6f);
    Canvas solid(40, 40);
    for (int i = 0; i < 6; ++i)
    {
        float x = 20 + n.range(-11, 11);
        float tall = n.range(10, 30);
        float lean = (x - 20) * 0.5f + n.range(-2, 2);
        float half = n.range(2, 3.5f);
        bool violet = i % 3 == 2;
        solid.fillPolygon({{x - half, 39},
                           {x + half, 39},
                           {x + half + lean * 0.8f, 39 - tall * 0.8f},
                           {x + lean, 39 - tall},
                           {x - half + lean * 0.8f, 39 - tall * 0.8f}},
                          violet ? Palette::VIOLET[2] : Palette::CYAN[1]);
        solid.line(x - half * 0.3f, 38, x - half * 0.3f + lean * 0.8f, 39 - tall * 0.8f,
                   violet ? Palette::VIOLET[3] : Palette::CYAN[2]);
    }
    solid.bevel(Palette::WHITE, Palette::CYAN[0]);
    c.draw(solid, 0, 0);
    return c.scaled(P);
}

Canvas PlacePainter::fungi(uint32_t seed)
{
    Noise n(seed);
    Canvas c(40, 30);
    c.glow(20, 22, 18, Palette::withAlpha(Palette::GREEN[3], 60), 1.6f);
    for (int i = 0; i < 5; ++i)
    {
        float x = 6 + i * 7 + n.range(-2, 2);
        float tall = n.range(6, 18);
        float cap = n.range(3, 6);
        c.fillRect(static_cast<int>(x), static_cast<int>(30 - tall), 2, static_cast<int>(tall),
                   Palette::BONE[0]);
        c.fillEllipse(x + 1, 30 - tall, cap, cap * 0.55f, Palette::GREEN[2]);
        c.fillEllipse(x, 30 - tall - 1, cap * 0.5f, cap * 0.25f, Palette::GREEN[3]);
        c.set(static_cast<int>(x - cap * 0.4f), static_cast<int>(30 - tall), Palette::WHITE);
    }
    return c.scaled(P);
}

// -- ruins -----------------------------------------------------------------------------------------------

Canvas PlacePainter::distantRuins(int width, int height, uint32_t seed)
{
    // Far broken walls and towers on a rise, a flat night-blue silhouette with moonlit rims.
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    std::vector<float> top(w);
    for (int x = 0; x < w; ++x)
        top[x] = h * 0.82f - std::sin(static_cast<float>(x) / w * PI) * h * 0.12f;
    fillBelow(c, top, Palette::NIGHT[2]);
    for (int x = 6; x < w - 10;)
    {
        int bw = n.rangeInt(6, 18);
        int bh = n.rangeInt(h / 6, h * 2 / 3);
        int base = static_cast<int>(top[x]);
        c.fillRect(x, base - bh, bw, bh + 2, Palette::NIGHT[2]);
        // Broken tops and a window or two.
        for (int k = 0; k < bw; ++k)
            c.clearRect(x + k, base - bh, 1, static_cast<int>(n.fractal((x + k) * 0.4f, 1, 2) * bh * 0.45f));
        if (bh > 20)
            c.clearRect(x + bw / 2 - 1, base - bh / 2, 2, 4);
        x += bw + n.rangeInt(4, 16);
    }
    rim(c, Palette::NIGHT[3], Palette::NIGHT[1]);
    return c.scaled(P);
}

Canvas PlacePainter::brokenArch(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    int pier = w / 5;
    float cx = w / 2.0f;
    float spring = h * 0.42f;
    float ro = w / 2.0f - 1;
    float ri = w / 2.0f - pier;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float dx = x + 0.5f - cx;
            float dy = y + 0.5f - spring;
            bool solid;
            if (dy > 0)
                solid = std::abs(dx) > ri && std::abs(dx) < ro;
            else
            {
                float d = std::hypot(dx, dy * 1.1f);
                solid = d > ri && d < ro;
            }
            if (solid)
                c.set(x, y, Palette::NIGHT[3]);
        }
    // Broken off on the right, above the springing.
    for (int y = 0; y < spring + 6; ++y)
        for (int x = static_cast<int>(cx + 3 + n.range(-2, 2) + y * 0.25f); x < w; ++x)
            if (y < spring - 8 + n.fractal(x * 0.3f, y * 0.3f, 2) * 14)
                c.set(x, y, Palette::CLEAR);
    static constexpr Rgba RAMP[5] = {Palette::NIGHT[1], Palette::NIGHT[2], Palette::NIGHT[3],
                                     Palette::NIGHT[3], Palette::NIGHT[5]};
    Masonry::paint(c, {RAMP, 9, 0.08f, true}, seed + 1);
    overgrow(c, seed + 2, 0.6f);
    return c.scaled(P);
}

Canvas PlacePainter::brokenColumn(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    // Base, fluted shaft snapped off at a slant, and a fallen drum at its foot.
    c.fillRect(1, h - 6, w - 2, 6, Palette::NIGHT[3]);
    int shaftW = w - 10;
    float brk = h * n.range(0.1f, 0.3f);
    for (int x = 5; x < 5 + shaftW; ++x)
    {
        int top = static_cast<int>(brk + (x - 5) * 0.6f + n.range(-1.5f, 1.5f));
        c.fillRect(x, top, 1, h - 6 - top, (x - 5) % 4 == 0 ? Palette::NIGHT[2] : Palette::NIGHT[3]);
    }
    c.fillRect(3, h - 8, w - 6, 2, Palette::NIGHT[4]);
    c.bevel(Palette::NIGHT[5], Palette::NIGHT[1]);
    overgrow(c, seed + 1, 0.4f);
    return c.scaled(P);
}

Canvas PlacePainter::ruinedWall(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    c.fillRect(0, 0, w, h, Palette::NIGHT[3]);
    // A crumbled top edge, a tall window with a round head, and a breach.
    for (int x = 0; x < w; ++x)
    {
        float f = static_cast<float>(x) / w;
        int gone = static_cast<int>(h * (0.55f * std::pow(f, 1.5f) + 0.05f) +
                                    n.fractal(x * 0.15f, 2, 3) * h * 0.18f);
        c.clearRect(x, 0, 1, gone);
    }
    int wx = w / 4;
    int wy = h / 4;
    c.clearRect(wx, wy, 10, h / 3);
    c.clearEllipse(wx + 5.0f, static_cast<float>(wy), 5, 5);
    c.clearEllipse(w * 0.7f, h * 0.8f, w * 0.1f, h * 0.3f);
    static constexpr Rgba RAMP[5] = {Palette::NIGHT[1], Palette::NIGHT[2], Palette::NIGHT[3],
                                     Palette::NIGHT[3], Palette::NIGHT[5]};
    Masonry::paint(c, {RAMP, 8, 0.08f, true}, seed + 1);
    overgrow(c, seed + 2, 0.7f);
    return c.scaled(P);
}

// -- castle ----------------------------------------------------------------------------------------------

Canvas PlacePainter::stormSky()
{
    // 256 x 480 logical, drawn like the dusk sky at four times its width and twice its height: a red-purple
    // storm, rolling cloud and one fork of lightning far off.
    Canvas c(256, 480);
    Noise n(3300);
    bands(c, STORM, 6, 470, 1.5f);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 256; ++x)
        {
            float v = n.fractal(x * 0.025f, y * 0.03f, 4);
            float d = BAYER[y % 4][x % 4] / 16.0f;
            if (v > 0.56f + d * 0.06f)
                c.set(x, y, Palette::scale(c.get(x, y), v > 0.66f ? 0.6f : 0.8f));
            else if (v < 0.3f + d * 0.05f && y > 120)
                c.set(x, y, Palette::mix(c.get(x, y), STORM[5], 0.3f));
        }
    float x = 190;
    float y = 200;
    Rgba bolt = Palette::mix(STORM[5], Palette::VIOLET[3], 0.6f);
    c.glow(x, 280, 40, Palette::withAlpha(Palette::VIOLET[2], 40), 1.5f);
    while (y < 350)
    {
        float nx = x + n.range(-3, 3);
        float ny = y + n.range(6, 12);
        c.line(x, y, nx, ny, bolt);
        if (n.chance(0.25f))
            c.line(nx, ny, nx + n.range(-5, 5), ny + n.range(4, 10),
                   Palette::mix(STORM[5], Palette::VIOLET[2], 0.5f));
        x = nx;
        y = ny;
    }
    return c.scaled(P);
}

Canvas PlacePainter::castleFar(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    Rgba tone = STORM[1];
    // A rock with the castle on it: curtain wall, towers with pointed roofs, the keep in the middle.
    std::vector<float> top(w);
    for (int x = 0; x < w; ++x)
        top[x] = h * 0.78f - std::sin(static_cast<float>(x) / w * PI) * h * 0.12f + n.range(-0.5f, 0.5f);
    fillBelow(c, top, tone);
    int wallTop = static_cast<int>(h * 0.5f);
    c.fillRect(w / 8, wallTop, w * 3 / 4, h - wallTop, tone);
    for (int x = w / 8; x < w * 7 / 8; x += 4)
        c.fillRect(x, wallTop - 2, 2, 2, tone);
    struct TowerAt
    {
        float at, width, top;
    };
    static constexpr TowerAt TOWERS[5] = {
        {0.14f, 14, 0.3f}, {0.32f, 12, 0.38f}, {0.5f, 26, 0.1f}, {0.68f, 12, 0.34f}, {0.86f, 14, 0.28f}};
    for (const TowerAt& t : TOWERS)
    {
        int tx = static_cast<int>(w * t.at - t.width / 2);
        int ty = static_cast<int>(h * t.top);
        c.fillRect(tx, ty, static_cast<int>(t.width), h - ty, tone);
        c.fillPolygon({{tx - 1.5f, ty + 0.5f},
                       {tx + t.width + 1.5f, ty + 0.5f},
                       {tx + t.width / 2, ty - t.width * 1.1f}},
                      tone);
        for (int k = 0; k < 3; ++k)
        {
            int wy = ty + 5 + k * 9;
            if (wy < wallTop + 6 && n.chance(0.75f))
                windowAt(c, tx + static_cast<int>(t.width / 2) - 1, wy, 2, 3, true);
        }
    }
    for (int k = 0; k < 8; ++k)
        windowAt(c, n.rangeInt(w / 8 + 2, w * 7 / 8 - 3), n.rangeInt(wallTop + 4, wallTop + 14), 1, 2,
                 n.chance(0.7f));
    return c.scaled(P);
}

Canvas PlacePainter::tower(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    int roof = w + 4;
    int bodyW = w - 8;
    int bx = 4;
    c.fillRect(bx, roof, bodyW, h - roof, STORM[2]);
    // Machicolations under a corbelled top, then a steep slate roof with a pennant.
    c.fillRect(1, roof - 4, w - 2, 6, STORM[2]);
    for (int x = 1; x < w - 1; x += 4)
        c.fillRect(x, roof - 7, 2, 3, STORM[2]);
    static constexpr Rgba RAMP[5] = {STORM[0], STORM[1], STORM[2], STORM[2], STORM[4]};
    Masonry::paint(c, {RAMP, 6, 0.06f, true}, seed);
    Canvas cap(w, h);
    cap.fillPolygon({{3, roof - 7.0f}, {w - 3.0f, roof - 7.0f}, {w / 2.0f, 4}}, STORM[1]);
    for (int y = 6; y < roof - 7; y += 3)
        cap.line(0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y),
                 Palette::withAlpha(STORM[0], 120));
    c.draw(cap, 0, 0);
    c.line(w / 2.0f, 4, w / 2.0f, 0, STORM[0]);
    c.fillPolygon({{w / 2.0f + 0.5f, 0}, {w / 2.0f + 7, 1.5f}, {w / 2.0f + 0.5f, 3}}, Palette::BLOOD[1]);
    c.bevel(STORM[4], STORM[0]);
    // Lit windows, tall and arched, up the tower.
    for (int y = roof + 8; y < h - 20; y += n.rangeInt(18, 28))
    {
        int wx = w / 2 - 2;
        bool lit = n.chance(0.7f);
        windowAt(c, wx, y, 4, 6, lit);
        c.set(wx, y, STORM[2]);
        c.set(wx + 3, y, STORM[2]);
    }
    return c.scaled(P);
}

Canvas PlacePainter::battlements(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    int top = 8;
    c.fillRect(0, top, w, h - top, STORM[3]);
    for (int x = 0; x < w; x += 8)
        c.fillRect(x, top - 5, 5, 5, STORM[3]);
    static constexpr Rgba RAMP[5] = {STORM[0], STORM[1], STORM[2], STORM[2], STORM[4]};
    Masonry::paint(c, {RAMP, 7, 0.06f, true}, seed);
    // Arrow slits and hanging banners.
    for (int x = 10; x < w - 4; x += 24)
        c.fillRect(x, top + 10, 1, 8, STORM[0]);
    for (int x = 20; x < w - 10; x += 48)
    {
        Canvas flag = banner(40, h * P / 2, seed + x);
        Canvas small = flag.shrunk(flag.width() / P, flag.height() / P);
        c.draw(small, x - 2, top + 2);
    }
    return c.scaled(P);
}

Canvas PlacePainter::banner(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    c.fillRect(0, 0, w, 2, Palette::WOOD[1]);
    std::vector<Point> cloth{
        {1, 2}, {w - 1.0f, 2}, {w - 1.0f, h - 1.0f}, {w / 2.0f, h - 4.0f}, {1, h - 1.0f}};
    // Cold blue cloth: red belongs to fire, hazards and the first runner, which must not melt into
    // the castle's walls.
    c.fillPolygon(cloth, Palette::NIGHT[4]);
    c.fillRect(2, 3, 1, h - 7, Palette::NIGHT[3]);
    c.fillRect(w - 3, 3, 1, h - 7, Palette::NIGHT[3]);
    // A gold sigil: a crowned eye.
    float cy = h * 0.35f;
    c.fillEllipse(w / 2.0f, cy, w * 0.25f, w * 0.14f, Palette::GOLD[1]);
    c.fillCircle(w / 2.0f, cy, w * 0.08f + 0.5f, Palette::NIGHT[2]);
    c.bevel(Palette::NIGHT[5], Palette::NIGHT[2]);
    return c.scaled(P);
}

// -- windswept peaks at dawn ------------------------------------------------------------------------------

Canvas PlacePainter::dawnSky()
{
    // Laid out as the dusk sky (256 x 480 logical, drawn 4x wide and 2x high): bands across, the low sun
    // painted half as wide, and long clouds torn sideways by the wind.
    Canvas c(256, 480);
    Noise n(3400);
    bands(c, DAWN, 7, 470, 1.3f);
    for (int i = 0; i < 30; ++i)
        c.set(n.rangeInt(0, 255), n.rangeInt(0, 120), Palette::BONE[1]);
    const float sx = 90;
    const float sy = 410;
    c.glow(sx, sy, 40, Palette::withAlpha(DAWN[6], 100), 1.4f);
    c.fillEllipse(sx, sy, 7, 14, DAWN[6]);
    c.fillEllipse(sx, sy, 5.5f, 11, Palette::WHITE);
    for (int k = 0; k < 22; ++k)
    {
        const float cy = n.range(240, 450);
        const float cx = n.range(-30, 270);
        const float len = n.range(30, 110);
        const int t = std::clamp(static_cast<int>(2 + (cy - 240) / 60), 2, 5);
        c.fillEllipse(cx, cy, len / 2, 1.2f, DAWN[t]);
        c.fillRect(static_cast<int>(cx - len / 4), static_cast<int>(cy - 1), static_cast<int>(len * 0.5f), 1,
                   DAWN[std::min(6, t + 1)]);
    }
    return c.scaled(P);
}

Canvas PlacePainter::peaks(int width, int height, uint32_t seed, Rgba tone, Rgba snow, float jag)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    const int w = c.width();
    const int h = c.height();
    // Each peak a steep cone; the ridge is the highest of them, roughened. Low at both ends, so copies join.
    std::vector<float> top(w, static_cast<float>(h));
    const int count = n.rangeInt(3, 5);
    for (int i = 0; i < count; ++i)
    {
        const float px = w * (0.15f + 0.7f * (i + n.range(0.2f, 0.8f)) / count);
        const float py = n.range(h * 0.08f, h * 0.45f);
        const float slope = n.range(0.8f, 1.4f);
        for (int x = 0; x < w; ++x)
            top[x] = std::min(top[x], py + std::fabs(x - px) * slope);
    }
    for (int x = 0; x < w; ++x)
    {
        const float edge = std::min(x, w - 1 - x) / (w * 0.12f);
        top[x] = std::max(top[x], h * (1.0f - std::min(edge, 1.0f)));
        top[x] += (n.fractal(x * 0.12f, seed * 0.01f, 3) - 0.5f) * jag;
    }
    fillBelow(c, top, tone);
    // Snow on the upper slopes, thinning in streaks; light from the left on the faces turned to it.
    for (int x = 1; x < w; ++x)
    {
        const bool lit = top[x] < top[x - 1];
        const float line = h * 0.42f + n.fractal(x * 0.2f, 3, 2) * 10;
        for (int y = std::max(0, static_cast<int>(top[x])); y < std::min(h, static_cast<int>(line)); ++y)
            if (n.value(x * 0.4f, y * 0.15f) > (lit ? 0.25f : 0.6f))
                c.set(x, y, lit ? snow : Palette::mix(snow, tone, 0.5f));
        c.set(x, std::max(0, static_cast<int>(top[x])), lit ? snow : Palette::scale(tone, 1.2f));
    }
    return c.scaled(P);
}

Canvas PlacePainter::cairn(uint32_t seed)
{
    // Flat stones stacked by travellers, darker than any ledge a runner stands on.
    Noise n(seed);
    Canvas c(20, 40);
    float y = 39;
    float half = 8;
    while (y > 6 && half > 2)
    {
        const float tall = n.range(3.0f, 5.0f);
        const float cx = 10 + n.range(-1.5f, 1.5f);
        c.fillEllipse(cx, y - tall / 2, half, tall / 2, Palette::mix(DAWN[1], Palette::STONE[1], 0.4f));
        c.fillRect(static_cast<int>(cx - half * 0.6f), static_cast<int>(y - tall + 0.5f),
                   static_cast<int>(half), 1, Palette::mix(DAWN[3], Palette::STONE[2], 0.5f));
        y -= tall - 0.5f;
        half *= n.range(0.7f, 0.85f);
    }
    return c.scaled(P);
}

Canvas PlacePainter::prayerFlags(int width, int height, uint32_t seed)
{
    // Two poles with a line of small flags between them, all blown to the right by the wind.
    Noise n(seed);
    Canvas c(width / P, height / P);
    const int w = c.width();
    const int h = c.height();
    const Rgba pole = Palette::mix(Palette::WOOD[0], DAWN[1], 0.5f);
    c.fillRect(1, 4, 1, h - 4, pole);
    c.fillRect(w - 3, 10, 1, h - 10, pole);
    const Rgba cloth[4] = {Palette::mix(Palette::FIRE[2], DAWN[2], 0.45f), Palette::mix(Palette::CYAN[1], DAWN[2], 0.4f),
                           Palette::mix(Palette::GOLD[1], DAWN[2], 0.45f), Palette::mix(Palette::GREEN[1], DAWN[2], 0.4f)};
    int i = 0;
    for (float x = 3; x < w - 5; x += 6, ++i)
    {
        const float f = x / w;
        const float y = 5 + (h * 0.55f) * (f * (1 - f) * 1.6f) + f * 6;
        c.line(x, y, x + 6, y + (h * 0.55f) * 0.0f + 0.6f, pole);
        const float flutter = n.range(-1.0f, 1.0f);
        c.fillPolygon({{x + 1, y}, {x + 5, y + flutter}, {x + 4.5f, y + 5 + flutter}, {x + 1, y + 5}}, cloth[i % 4]);
    }
    return c.scaled(P);
}

void PlacePainter::paint(AssetSet& assets)
{
    const Rgba duskHaze = Palette::mix(DUSK[2], DUSK[3], 0.4f);
    assets.addPicture("bg-dusk-sky.png", duskSky());
    assets.addPicture("bg-dusk-hills01.png", duskHills(800, 480, 3010, duskHaze, DUSK[4]));
    assets.addPicture("bg-dusk-hills02.png", duskHills(800, 480, 3011, DUSK[1], DUSK[3]));
    assets.addPicture("bg-dusk-pines01.png",
                      pineRow(800, 400, 3020, Palette::mix(DUSK[0], DUSK[1], 0.6f), DUSK[3]));
    assets.addPicture("bg-dusk-pines02.png",
                      pineRow(800, 480, 3021, Palette::mix(Palette::INK, DUSK[0], 0.6f),
                              Palette::mix(DUSK[1], DUSK[3], 0.5f)));

    assets.addPicture("bg-cave-wall.png", caveWall());
    assets.addPicture("bg-cave-roof01.png", stalactites(800, 480, 3110, CAVE[2], CAVE[3]));
    assets.addPicture("bg-cave-roof02.png", stalactites(800, 560, 3111, CAVE[1], CAVE[3]));
    assets.addPicture("bg-cave-floor01.png", stalagmites(640, 320, 3120, CAVE[2], CAVE[3]));
    assets.addPicture("bg-cave-floor02.png", stalagmites(480, 240, 3121, CAVE[1], CAVE[3]));
    assets.addPicture("bg-cave-column.png", caveColumn(240, 1280, 3130));
    assets.addPicture("cave-crystals.png", crystals(3140));
    assets.addPicture("cave-fungi.png", fungi(3141));

    assets.addPicture("bg-ruins-far.png", distantRuins(800, 480, 3210));
    assets.addPicture("bg-ruins-arch.png", brokenArch(480, 560, 3220));
    assets.addPicture("bg-ruins-column.png", brokenColumn(160, 480, 3230));
    assets.addPicture("bg-ruins-wall.png", ruinedWall(640, 360, 3240));

    assets.addPicture("bg-storm-sky.png", stormSky());
    assets.addPicture("bg-castle-far.png", castleFar(800, 640, 3310));
    assets.addPicture("bg-castle-tower.png", tower(240, 800, 3320));
    assets.addPicture("bg-castle-wall.png", battlements(800, 320, 3330));
    assets.addPicture("castle-banner.png", banner(80, 240, 3340));

    assets.addPicture("bg-dawn-sky.png", dawnSky());
    assets.addPicture("bg-peaks-far.png", peaks(800, 560, 3410, Palette::mix(DAWN[2], DAWN[3], 0.5f), DAWN[5], 6));
    assets.addPicture("bg-peaks-near.png", peaks(800, 480, 3411, DAWN[1], Palette::mix(DAWN[4], DAWN[5], 0.5f), 10));
    assets.addPicture("bg-peaks-pines.png",
                      pineRow(800, 400, 3420, Palette::mix(Palette::INK, DAWN[0], 0.7f), Palette::mix(DAWN[2], DAWN[4], 0.4f)));
    assets.addPicture("peaks-cairn.png", cairn(3430));
    assets.addPicture("peaks-flags.png", prayerFlags(240, 160, 3440));
}
} // namespace artgen
