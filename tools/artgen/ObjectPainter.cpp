#include "ObjectPainter.h"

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
constexpr int T = Grid::TILE_LOGICAL;
constexpr float PI = 3.14159265f;

// Breakable blocks are pale cut sandstone, far lighter than the grey rock, so brittle reads at a glance.
constexpr Rgba BRICK[5] = {
    {94, 70, 52, 255}, {160, 128, 92, 255}, {196, 168, 124, 255}, {216, 192, 146, 255}, {240, 224, 184, 255}};
// Melting sand is loose orange grains, warmer and darker than the breakable sandstone.
constexpr Rgba SAND[5] = {
    {110, 58, 28, 255}, {170, 96, 40, 255}, {206, 130, 56, 255}, {232, 164, 76, 255}, {252, 206, 120, 255}};
// Red steel for spikes: bright faces, blood-red points.
constexpr Rgba BLADE[4] = {
    {92, 28, 36, 255}, {170, 150, 162, 255}, {214, 206, 214, 255}, {250, 246, 250, 255}};
constexpr Rgba BLADE_TIP[2] = {{196, 20, 30, 255}, {246, 70, 60, 255}};
// Slime on the sticky wall.
constexpr Rgba SLIME[4] = {{22, 70, 34, 255}, {52, 140, 46, 255}, {110, 206, 60, 255}, {196, 246, 120, 255}};

// Rotates (x, y) about (cx, cy); y grows downwards, so a positive angle turns clockwise on screen.
Point turn(float x, float y, float cx, float cy, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    return {cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c};
}

} // namespace

Canvas ObjectPainter::box()
{
    Canvas c(T, T);
    c.fillRect(1, 1, T - 2, T - 2, Palette::WOOD[2]);
    // Planks, then a diagonal brace and iron corners.
    for (int y = 1; y < T - 1; y += 4)
        c.fillRect(1, y, T - 2, 1, Palette::WOOD[1]);
    c.fillRect(1, 1, T - 2, 2, Palette::WOOD[1]);
    c.fillRect(1, T - 3, T - 2, 2, Palette::WOOD[1]);
    c.fillRect(1, 1, 2, T - 2, Palette::WOOD[1]);
    c.fillRect(T - 3, 1, 2, T - 2, Palette::WOOD[1]);
    c.line(3, T - 4, T - 4, 3, Palette::WOOD[3], 2);
    for (auto [x, y] : {std::pair{1, 1}, {T - 4, 1}, {1, T - 4}, {T - 4, T - 4}})
    {
        c.fillRect(x, y, 3, 3, Palette::IRON[1]);
        c.set(x + 1, y + 1, Palette::IRON[2]);
    }
    c.bevel(Palette::WOOD[3], Palette::WOOD[0]);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::breakable(int state, float crumble)
{
    Canvas c(T, T);
    c.fillRect(1, 1, T - 2, T - 2, BRICK[2]);
    // Two courses of cut blocks, offset like a wall, with grain pocks in the soft stone.
    Noise n(510);
    for (int y = 1; y < T - 1; ++y)
        for (int x = 1; x < T - 1; ++x)
        {
            float v = n.lattice(x, y);
            if (v < 0.08f)
                c.set(x, y, BRICK[1]);
            else if (v > 0.93f)
                c.set(x, y, BRICK[3]);
        }
    c.fillRect(1, T / 2, T - 2, 1, BRICK[0]);
    c.fillRect(T / 2, 1, 1, T / 2 - 1, BRICK[0]);
    c.fillRect(5, T / 2 + 1, 1, T / 2 - 2, BRICK[0]);
    c.fillRect(15, T / 2 + 1, 1, T / 2 - 2, BRICK[0]);
    for (int x = 1; x < T - 1; ++x)
    {
        c.set(x, T / 2 + 1, BRICK[4]);
        c.set(x, T / 2 - 1, BRICK[1]);
    }
    c.bevel(BRICK[4], BRICK[1]);
    // Cracks grow from one corner across the block, one more branch per state, wide and dark enough to see.
    struct Crack
    {
        float x0, y0, x1, y1, x2, y2;
    };
    static constexpr Crack CRACKS[4] = {
        {9, 1, 11, 5, 8, 9}, {11, 5, 15, 8, 17, 12}, {8, 9, 5, 14, 6, 18}, {15, 8, 12, 13, 13, 18}};
    int shown = state >= 3 ? 4 : state;
    for (int i = 0; i < shown; ++i)
    {
        const Crack& k = CRACKS[i];
        c.line(k.x0, k.y0, k.x1, k.y1, Palette::INK, state >= 2 ? 1.4f : 1.0f);
        c.line(k.x1, k.y1, k.x2, k.y2, Palette::INK, state >= 2 ? 1.4f : 1.0f);
    }
    if (state >= 3)
    {
        // Chips already missing from the corners.
        c.clearRect(1, 1, 2, 2);
        c.clearRect(T - 3, T - 4, 2, 2);
        c.fillPolygon({{10, 5}, {13, 7}, {11, 8}}, Palette::INK);
    }
    if (crumble > 0)
    {
        // Falling apart: stones drop and thin out from the top down.
        Canvas fallen(T, T);
        Noise d(520);
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x)
            {
                Rgba p = c.get(x, y);
                if (p.a == 0 || d.lattice(x / 3, y / 3) < crumble)
                    continue;
                int drop = static_cast<int>(crumble * crumble * 14 * (0.5f + d.lattice(x / 3 + 7, y / 3)));
                fallen.set(x, std::min(T - 1, y + drop), p);
            }
        c = fallen;
    }
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::sand(float drained, int frame)
{
    Noise n(600);
    Canvas c(T, T);
    int top = 2 + static_cast<int>(drained * (T - 4));
    // A heap of loose grains: a rounded crest on top, ragged sides, ripples, coarse speckle. Once it starts
    // to go the surface sags in the middle like an hourglass.
    for (int x = 1; x < T - 1; ++x)
    {
        float crest = std::sin((x - 0.5f) * PI / (T - 2));
        float sag = drained > 0 ? crest * 5 * std::min(1.0f, drained * 3) : 0;
        int y0 = top + static_cast<int>(sag) + (drained > 0 ? 0 : static_cast<int>((1 - crest) * 4));
        if (x == 1 || x == T - 2)
            y0 += 2;
        y0 = std::min(T - 2, y0);
        for (int y = y0; y < T - 1; ++y)
        {
            float v = n.lattice(x, y);
            int t = v < 0.3f ? 1 : (v < 0.78f ? 2 : (v < 0.95f ? 3 : 4));
            if (((y - y0) % 6 == 3) && n.lattice(x + 40, y) < 0.7f)
                t = 1; // ripples
            c.set(x, y, SAND[t]);
        }
        // Grains pulled off the crest.
        if (drained == 0 && y0 > 1 && n.chance(0.3f))
            c.set(x, y0 - 2, SAND[3]);
    }
    c.bevel(SAND[4], SAND[0]);
    if (drained > 0 && drained < 1)
    {
        // Grains pouring out of the bottom.
        Noise g(610 + frame);
        for (int i = 0; i < 18; ++i)
            c.set(g.rangeInt(T / 2 - 4, T / 2 + 4), g.rangeInt(top, T - 1), SAND[4]);
    }
    if (drained < 1)
        c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::sticky()
{
    Noise n(700);
    Canvas c(T, 3 * T);
    int h = c.height();
    c.fillRect(1, 1, T - 2, h - 2, Palette::STONE[1]);
    Masonry::paint(c, {Palette::STONE, 6, 0.14f, true}, 701);
    // Thick green slime over the whole face, lumpy, running down in drips: it is what holds a runner.
    Canvas slime(T, h);
    for (int x = 1; x < T - 1; ++x)
    {
        int reach = h - 10 - static_cast<int>(n.fractal(x * 0.35f, 3, 2) * 26);
        for (int y = 1; y < reach; ++y)
        {
            float v = n.value(x * 0.4f, y * 0.25f);
            if (v > 0.2f || x < 4 || x > T - 5)
                slime.set(x, y, v > 0.62f ? SLIME[2] : SLIME[1]);
        }
    }
    for (int d = 0; d < 6; ++d)
    {
        float x = 2.5f + d * 3.0f + n.range(-0.8f, 0.8f);
        float len = n.range(8, 22);
        float y0 = h - 26.0f + n.range(-6, 6);
        slime.fillRect(static_cast<int>(x), static_cast<int>(y0), 2, static_cast<int>(len), SLIME[1]);
        slime.fillCircle(x + 1, y0 + len, 1.6f, SLIME[2]);
    }
    slime.bevel(SLIME[3], SLIME[0]);
    c.draw(slime, 0, 0);
    // Bubbles and shine.
    for (int i = 0; i < 14; ++i)
    {
        int x = n.rangeInt(3, T - 4);
        int y = n.rangeInt(4, h - 30);
        c.set(x, y, SLIME[3]);
        c.set(x + 1, y, SLIME[3]);
        c.set(x + 1, y + 1, SLIME[0]);
    }
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::door(float raised)
{
    Canvas c(T, 3 * T);
    int h = c.height();
    int lift = static_cast<int>(raised * h);
    // An iron-banded portcullis that rises into the rock; the last frame is empty: the way is open.
    Canvas gate(T, h);
    gate.fillRect(1, 1, T - 2, h - 2, Palette::WOOD[1]);
    for (int x = 1; x < T - 1; x += 5)
        gate.fillRect(x, 1, 1, h - 2, Palette::WOOD[0]);
    for (int y = 6; y < h - 2; y += 14)
    {
        gate.fillRect(1, y, T - 2, 3, Palette::IRON[1]);
        for (int x = 3; x < T - 3; x += 5)
            gate.set(x, y + 1, Palette::IRON[2]);
    }
    gate.bevel(Palette::WOOD[3], Palette::INK);
    for (int x = 2; x < T - 2; x += 5)
        gate.fillPolygon({{x - 0.5f, h - 2.0f}, {x + 2.5f, h - 2.0f}, {x + 1.0f, h + 1.0f}},
                         Palette::IRON[2]);
    gate.outline(Palette::INK);
    for (int y = 0; y < h - lift; ++y)
        for (int x = 0; x < T; ++x)
            c.set(x, y, gate.get(x, y + lift));
    return c.scaled(P);
}

Canvas ObjectPainter::lever(float angle, bool lit)
{
    Canvas c(T, T);
    // The handle swings on a pivot set in a stone base.
    Point tip = turn(10, 4, 10, 14, angle);
    c.line(10, 14, tip.first, tip.second, Palette::WOOD[2], 2);
    c.fillCircle(tip.first, tip.second, 2, Palette::BLOOD[1]);
    Canvas base(T, T);
    base.fillPolygon({{3, 19}, {17, 19}, {15, 13}, {5, 13}}, Palette::STONE[2]);
    base.bevel(Palette::STONE[4], Palette::STONE[0]);
    c.draw(base, 0, 0);
    c.fillCircle(10, 14, 1.6f, Palette::IRON[2]);
    // A gem in the base lights up once the lever is thrown.
    c.fillRect(9, 16, 3, 2, lit ? Palette::CYAN[2] : Palette::CYAN[0]);
    if (lit)
        c.glow(10.5f, 17, 4, Palette::withAlpha(Palette::CYAN[2], 120), 1.5f);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::portal(const Rgba* ramp, float spin, float flare)
{
    Canvas c(2 * T, 3 * T);
    int w = c.width();
    int h = c.height();
    float cx = w / 2.0f;
    float cy = h * 0.55f;
    // The vortex: a spiral of the portal's colours, turning with spin.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float dx = (x + 0.5f - cx) / 11.0f;
            float dy = (y + 0.5f - cy) / 20.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1)
                continue;
            float a = std::atan2(dy, dx);
            float swirl = std::sin(a * 3 + d * 9 - spin * 2 * PI);
            int t = swirl > 0.3f ? 2 : (swirl > -0.4f ? 1 : 0);
            if (d < 0.25f + flare * 0.5f)
                t = 2;
            c.set(x, y, ramp[t]);
        }
    if (flare > 0)
        c.glow(cx, cy, 10 + flare * 12, Palette::withAlpha(Palette::WHITE, static_cast<uint8_t>(flare * 200)),
               1.2f);
    // The stone arch around it.
    Canvas arch(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float dx = (x + 0.5f - cx) / 16.0f;
            float dy = (y + 0.5f - cy) / 25.0f;
            float dIn = std::sqrt(((x + 0.5f - cx) / 11.0f) * ((x + 0.5f - cx) / 11.0f) +
                                  ((y + 0.5f - cy) / 20.0f) * ((y + 0.5f - cy) / 20.0f));
            bool outer = (y + 0.5f > cy) ? std::abs(dx) <= 1 : dx * dx + dy * dy <= 1;
            bool inner = (y + 0.5f > cy) ? std::abs(x + 0.5f - cx) < 11 : dIn <= 1;
            if (outer && !inner && y < h - 1)
                arch.set(x, y, Palette::STONE[2]);
        }
    Masonry::paint(arch, {Palette::STONE, 5, 0.1f, true}, 800);
    arch.outline(Palette::INK);
    c.draw(arch, 0, 0);
    // Runes on the keystone in the portal's colour.
    c.fillRect(static_cast<int>(cx) - 1, static_cast<int>(cy - 23), 2, 2, ramp[3]);
    return c.scaled(P);
}

Canvas ObjectPainter::arrowSign(float tilt, float lift)
{
    Canvas c(T, 30);
    c.fillRect(9, 10, 3, 19, Palette::WOOD[1]);
    Canvas sign(T, 30);
    float y = 6 - lift;
    std::vector<Point> plank{{2, y},       {13, y},     {13, y - 3}, {19, y + 3.5f},
                             {13, y + 10}, {13, y + 7}, {2, y + 7}};
    for (auto& p : plank)
        p = turn(p.first, p.second, 10, y + 3.5f, tilt);
    sign.fillPolygon(plank, Palette::WOOD[2]);
    sign.bevel(Palette::WOOD[3], Palette::WOOD[0]);
    c.draw(sign, 0, 0);
    // A painted arrow on the plank, in the torches' orange so it reads in the dark.
    Point a = turn(4, y + 3.5f, 10, y + 3.5f, tilt);
    Point b = turn(14, y + 3.5f, 10, y + 3.5f, tilt);
    c.line(a.first, a.second, b.first, b.second, Palette::FIRE[3]);
    c.fillRect(9, 28, 3, 2, Palette::WOOD[0]);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::bouncePad(float squash)
{
    // A spring under a yellow plate, filling its box: the plate sinks under a runner and throws it up.
    Canvas c(T, 10);
    int py = static_cast<int>(std::lround(std::clamp(1.0f + squash * 3.0f, 0.0f, 4.0f)));
    // The base the spring stands on.
    Canvas base(T, 10);
    base.fillRect(2, 8, T - 4, 2, Palette::IRON[1]);
    base.bevel(Palette::IRON[2], Palette::IRON[0]);
    c.draw(base, 0, 0);
    // The coil, seen side on: bright turns stacked between the plate and the base, closer as it squashes.
    Canvas coil(T, 10);
    int coilTop = py + 3;
    for (int y = coilTop; y < 8; ++y)
    {
        bool turn = (y - coilTop) % 2 == 0 || y == 7;
        if (turn)
            coil.fillRect(5, y, T - 10, 1, Palette::STONE[4]);
        else
        {
            coil.set(5, y, Palette::IRON[2]);
            coil.set(T - 6, y, Palette::IRON[2]);
        }
    }
    c.draw(coil, 0, 0);
    // The plate: bright yellow on top, orange under, with red marks to make it a thing to aim for.
    Canvas plate(T, 10);
    plate.fillRect(1, py, T - 2, 3, Palette::GOLD[2]);
    plate.fillRect(1, py + 2, T - 2, 1, Palette::FIRE[2]);
    plate.fillRect(4, py + 1, 3, 1, Palette::FIRE[1]);
    plate.fillRect(13, py + 1, 3, 1, Palette::FIRE[1]);
    plate.bevel(Palette::FIRE[4], Palette::FIRE[2]);
    c.draw(plate, 0, 0);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::spikes(int width, bool bloodied)
{
    // Few fat blades, two per tile, bright steel with red points and an ink rim: deadly against the dark
    // ground and the sky alike.
    Canvas c(width / P, 10);
    int w = c.width();
    Canvas metal(w, 10);
    metal.fillRect(0, 8, w, 2, BLADE[0]);
    for (int x = 0; x + 10 <= w; x += 10)
    {
        float l = x + 0.5f;
        float r = x + 9.5f;
        float m = x + 5.0f;
        metal.fillPolygon({{l, 9}, {r, 9}, {m, 0.5f}}, BLADE[1]);
        // The lit left face.
        metal.fillPolygon({{l + 1, 9}, {m, 9}, {m, 1.5f}}, BLADE[2]);
        if (bloodied && (x / 10) % 3 == 1)
            metal.fillRect(static_cast<int>(m), 4, 1, 2, BLADE_TIP[0]);
    }
    metal.bevel(BLADE[3], BLADE[0]);
    // Red points, lit on the left like the steel below them.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < w; ++x)
            if (metal.get(x, y).a > 0)
                metal.set(x, y, x % 10 < 5 ? BLADE_TIP[1] : BLADE_TIP[0]);
    c.draw(metal, 0, 0);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::gem()
{
    Canvas c(10, 10);
    c.glow(5, 5, 5, Palette::withAlpha(Palette::CYAN[2], 110), 1.2f);
    c.fillPolygon({{5, 1}, {8.5f, 4}, {5, 9}, {1.5f, 4}}, Palette::CYAN[1]);
    c.fillPolygon({{5, 1}, {5, 9}, {1.5f, 4}}, Palette::CYAN[2]);
    c.set(3, 3, Palette::WHITE);
    c.line(1.5f, 4, 8.5f, 4, Palette::CYAN[0]);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::stopSign()
{
    Canvas c(T, 30);
    c.fillRect(9, 14, 3, 16, Palette::WOOD[1]);
    c.fillRect(9, 14, 1, 16, Palette::WOOD[2]);
    // A red octagon with a white bar: the one sign every runner knows.
    Canvas board(T, 30);
    board.fillPolygon(
        {{3.5f, 5}, {7, 1.5f}, {13, 1.5f}, {16.5f, 5}, {16.5f, 11}, {13, 14.5f}, {7, 14.5f}, {3.5f, 11}},
        Palette::BONE[2]);
    board.fillPolygon(
        {{5, 5.5f}, {7.5f, 3}, {12.5f, 3}, {15, 5.5f}, {15, 10.5f}, {12.5f, 13}, {7.5f, 13}, {5, 10.5f}},
        Palette::BLOOD[1]);
    board.fillRect(6, 7, 8, 2, Palette::BONE[2]);
    board.set(7, 4, Palette::FIRE[2]);
    board.set(6, 5, Palette::FIRE[2]);
    c.draw(board, 0, 0);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::signpost()
{
    // A wide weathered board on two posts; the game writes a hint across it, white with a black rim, so the
    // wood stays mid-dark. 120 x 50 logical, the board in the top 35.
    Canvas c(120, 50);
    Noise n(950);
    Canvas posts(120, 50);
    for (int x : {22, 94})
    {
        posts.fillRect(x, 30, 5, 20, Palette::WOOD[1]);
        posts.fillRect(x, 30, 1, 20, Palette::WOOD[2]);
    }
    posts.bevel(Palette::WOOD[2], Palette::WOOD[0]);
    c.draw(posts, 0, 0);
    Canvas board(120, 50);
    board.fillPolygon({{1.5f, 2.5f}, {117.5f, 1.5f}, {118.5f, 34.5f}, {2.5f, 35.5f}}, Palette::WOOD[1]);
    // Three planks with grain and knots, darker where the rain runs down.
    for (int y = 2; y < 36; ++y)
        for (int x = 1; x < 119; ++x)
        {
            if (board.get(x, y).a == 0)
                continue;
            float g = n.value(x * 0.08f, y * 0.9f);
            Rgba t = g > 0.62f ? Palette::mix(Palette::WOOD[1], Palette::WOOD[2], 0.55f) : Palette::WOOD[1];
            if (g < 0.22f)
                t = Palette::mix(Palette::WOOD[0], Palette::WOOD[1], 0.5f);
            if (y == 13 || y == 24)
                t = Palette::WOOD[0];
            board.set(x, y, t);
        }
    for (auto [x, y] : {std::pair{14, 8}, {86, 19}, {57, 29}})
    {
        board.fillEllipse(static_cast<float>(x), static_cast<float>(y), 2.5f, 1.2f, Palette::WOOD[0]);
        board.set(x, y, Palette::mix(Palette::WOOD[0], Palette::INK, 0.5f));
    }
    board.bevel(Palette::WOOD[3], Palette::WOOD[0]);
    // Nail heads where the board meets the posts.
    for (int x : {24, 96})
        for (int y : {7, 18, 29})
            board.set(x, y, Palette::IRON[2]);
    board.outline(Palette::INK);
    c.draw(board, 0, 0);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::pitShade()
{
    // Deep shadow filling a pit: clear at the top, near-black at the bottom, in bands with a dither at each
    // seam so it keeps the pixel grain. Every column is alike, so copies side by side never show a seam.
    Canvas c(T, 4 * T);
    static constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    static constexpr uint8_t ALPHA[6] = {0, 60, 110, 160, 205, 240};
    int h = c.height();
    for (int y = 0; y < h; ++y)
    {
        float f = std::pow(static_cast<float>(y) / (h - 1), 0.8f) * 5;
        int step = static_cast<int>(f);
        float frac = f - step;
        for (int x = 0; x < T; ++x)
        {
            int s = step;
            if (s < 5 && frac * 16 > BAYER[y % 4][x % 4] + 0.5f)
                ++s;
            if (ALPHA[s] > 0)
                c.set(x, y, Palette::withAlpha(Palette::INK, ALPHA[s]));
        }
    }
    return c.scaled(P);
}

Canvas ObjectPainter::debris(int width, int height, uint32_t seed)
{
    Noise n(seed);
    Canvas c(width / P, height / P);
    int w = c.width();
    int h = c.height();
    c.fillPolygon({{0.5f, n.range(0.5f, 1.5f)},
                   {w - n.range(0.5f, 1.0f), 0.5f},
                   {w - 0.5f, h - 0.5f},
                   {n.range(0.5f, 1.5f), h - 0.5f}},
                  BRICK[2]);
    c.bevel(BRICK[4], BRICK[0]);
    return c.scaled(P);
}

Canvas ObjectPainter::updraft(float phase)
{
    // Pale streaks of cold air rising through a cool haze that darkens towards its edges, so the column
    // reads against a bright sky as well as a dark one. The streaks
    // repeat every half column and move up one repeat per loop, so stacked columns and the loop join.
    Canvas c(3 * T, 6 * T);
    const int w = c.width();
    const int h = c.height();
    const int repeat = h / 2;
    for (int x = 0; x < w; ++x)
    {
        const float across = std::fabs((x + 0.5f) / w * 2.0f - 1.0f);
        const auto haze = static_cast<uint8_t>(40.0f + 30.0f * across * across * across * across);
        for (int y = 0; y < h; ++y)
            c.set(x, y, Palette::withAlpha(Palette::mix(Palette::CYAN[0], Palette::NIGHT[2], 0.5f), haze));
    }
    const int shift = static_cast<int>(std::lround(phase * repeat));
    Noise n(97);
    for (int i = 0; i < 14; ++i)
    {
        const int x = 3 + static_cast<int>(n.range(0.0f, w - 6.0f));
        const int length = n.rangeInt(5, 13);
        const int start = n.rangeInt(0, repeat - 1);
        const bool bright = n.chance(0.4f);
        for (int copy = 0; copy < 2; ++copy)
            for (int k = 0; k < length; ++k)
            {
                // Fading towards the tail: the head leads upwards.
                const int y = ((start + copy * repeat + shift - k) % h + h) % h;
                const float fade = 1.0f - static_cast<float>(k) / length;
                const Rgba tone = bright ? Palette::WHITE : Palette::CYAN[2];
                c.blend(x, h - 1 - y, Palette::withAlpha(tone, static_cast<uint8_t>((bright ? 230 : 180) * fade)));
            }
    }
    // Chevrons pointing up, so the column reads as a lift and not as water or glass.
    for (int copy = 0; copy < 2; ++copy)
    {
        const int tip = ((repeat / 2 + copy * repeat + shift) % h + h) % h;
        const int top = h - 1 - tip;
        const float cx = w / 2.0f;
        for (int d = 0; d <= 6; ++d)
        {
            const auto alpha = static_cast<uint8_t>(220 - d * 15);
            for (int thick = 0; thick < 2; ++thick)
            {
                c.blend(static_cast<int>(cx) - d - 1, top + d + thick, Palette::withAlpha(Palette::WHITE, alpha));
                c.blend(static_cast<int>(cx) + d, top + d + thick, Palette::withAlpha(Palette::WHITE, alpha));
            }
        }
    }
    return c.scaled(P);
}

void ObjectPainter::paint(AssetSet& assets)
{
    assets.addPicture("box.png", box());
    for (int s = 1; s <= 3; ++s)
        assets.addPicture("destroyable-state" + std::to_string(s) + ".png", breakable(s, 0));
    std::vector<Canvas> crumble{breakable(1, 0),     breakable(2, 0),     breakable(3, 0),
                                breakable(3, 0.2f),  breakable(3, 0.45f), breakable(3, 0.7f),
                                Canvas(T * P, T * P)};
    assets.addSheet("destroyable", crumble);

    assets.addPicture("sand.png", sand(0, 0));
    std::vector<Canvas> melt;
    for (int i = 0; i < 8; ++i)
        melt.push_back(sand(i / 7.0f, i));
    assets.addSheet("sand-melt", melt);
    assets.addPicture("sticky.png", sticky());

    assets.addPicture("door.png", door(0));
    std::vector<Canvas> opening;
    for (int i = 0; i < 8; ++i)
        opening.push_back(door(i / 7.0f));
    assets.addSheet("door-anim", opening);

    assets.addPicture("lever.png", lever(-0.6f, false));
    std::vector<Canvas> pull;
    for (int i = 0; i < 6; ++i)
        pull.push_back(lever(-0.6f + 1.2f * i / 5.0f, i == 5));
    assets.addSheet("lever-anim", pull);

    struct PortalLook
    {
        const char* name;
        Rgba ramp[4];
    };
    const PortalLook portals[] = {
        {"portal1", {Palette::VIOLET[0], Palette::VIOLET[1], Palette::VIOLET[2], Palette::VIOLET[3]}},
        {"portal2", {Palette::CYAN[0], Palette::CYAN[1], Palette::CYAN[2], Palette::WHITE}}};
    for (const PortalLook& look : portals)
    {
        assets.addPicture(std::string(look.name) + ".png", portal(look.ramp, 0, 0));
        std::vector<Canvas> frames;
        for (int i = 0; i < 8; ++i)
            frames.push_back(portal(look.ramp, i / 8.0f, std::sin(i * PI / 7) * 0.8f));
        assets.addSheet(std::string(look.name) + "_animation", frames);
    }

    assets.addPicture("arrow.png", arrowSign(0, 0));
    std::vector<Canvas> wobble;
    static constexpr float TILT[6] = {0.25f, -0.2f, 0.14f, -0.08f, 0.04f, 0};
    for (int i = 0; i < 6; ++i)
        wobble.push_back(arrowSign(TILT[i], i < 2 ? 1.0f : 0.0f));
    assets.addSheet("arrow-bounce", wobble);

    assets.addPicture("bouncepad.png", bouncePad(0));
    std::vector<Canvas> bounce;
    static constexpr float SQUASH[6] = {0.6f, 1.0f, -0.5f, 0.3f, -0.15f, 0};
    for (float s : SQUASH)
        bounce.push_back(bouncePad(s));
    assets.addSheet("bouncepad-bounce", bounce);

    assets.addPicture("updraft.png", updraft(0));
    std::vector<Canvas> wind;
    for (int i = 0; i < 12; ++i)
        wind.push_back(updraft(i / 12.0f));
    assets.addSheet("updraft-anim", wind);

    assets.addPicture("obstacle01.png", spikes(80, false));
    assets.addPicture("obstacle02.png", spikes(160, true));
    assets.addPicture("signpost.png", signpost());
    assets.addPicture("pit-shade.png", pitShade());
    assets.addPicture("diamond.png", gem());
    assets.addPicture("stop.png", stopSign());
    assets.addPicture("debris1.png", debris(16, 16, 900));
    assets.addPicture("debris2.png", debris(20, 12, 901));
    assets.addPicture("debris3.png", debris(12, 12, 902));
}
} // namespace artgen
