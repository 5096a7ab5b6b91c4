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

// Breakable blocks are brick-red so they stand apart from solid rock at a glance.
constexpr Rgba BRICK[5] = {
    {40, 22, 26, 255}, {84, 38, 36, 255}, {116, 56, 46, 255}, {140, 72, 54, 255}, {184, 116, 84, 255}};
constexpr Rgba SAND[5] = {
    {92, 66, 40, 255}, {150, 112, 62, 255}, {186, 146, 84, 255}, {212, 176, 108, 255}, {240, 214, 150, 255}};

// Rotates (x, y) about (cx, cy); y grows downwards, so a positive angle turns clockwise on screen.
Point turn(float x, float y, float cx, float cy, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    return {cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c};
}

void crack(Canvas& c, Noise& n, float x, float y, int length)
{
    for (int i = 0; i < length; ++i)
    {
        float nx = x + n.range(-1.2f, 1.2f);
        float ny = y + 1;
        c.line(x, y, nx, ny, Palette::INK);
        if (n.chance(0.2f))
            c.line(nx, ny, nx + n.range(-2, 2), ny + n.range(0, 2), Palette::INK);
        x = nx;
        y = ny;
    }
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
    Masonry::paint(c, {BRICK, 5, 0.15f, true}, 500);
    Noise n(510);
    for (int i = 0; i < state; ++i)
        crack(c, n, n.range(4, T - 4.0f), n.range(1, 6), 6 + state * 3);
    if (state >= 3)
        for (int i = 0; i < 5; ++i)
            c.fillCircle(n.range(3, T - 3.0f), n.range(3, T - 3.0f), 1, Palette::INK);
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
    int top = 1 + static_cast<int>(drained * (T - 3));
    // Once the sand starts to go, its surface sags in the middle like an hourglass.
    for (int x = 1; x < T - 1; ++x)
    {
        float sag = drained > 0 ? std::sin((x - 1) * PI / (T - 3)) * 4 * std::min(1.0f, drained * 3) : 0;
        int y0 = std::min(T - 1, top + static_cast<int>(sag));
        for (int y = y0; y < T - 1; ++y)
        {
            float v = n.lattice(x, y);
            int t = v < 0.25f ? 1 : (v < 0.8f ? 2 : 3);
            c.set(x, y, SAND[t]);
        }
    }
    c.bevel(SAND[4], SAND[0]);
    if (drained > 0 && drained < 1)
    {
        // Grains pouring out of the bottom.
        Noise g(610 + frame);
        for (int i = 0; i < 14; ++i)
            c.set(g.rangeInt(T / 2 - 4, T / 2 + 4), g.rangeInt(top, T - 1), SAND[3]);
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
    c.fillRect(1, 1, T - 2, h - 2, Palette::STONE[2]);
    Masonry::paint(c, {Palette::STONE, 6, 0.14f, true}, 701);
    // Slime over the whole face, dripping; it is what holds a runner.
    for (int x = 1; x < T - 1; ++x)
    {
        int depth = static_cast<int>(n.fractal(x * 0.3f, 0, 2) * h * 0.9f) + 6;
        for (int y = 1; y < std::min(h - 1, depth); ++y)
        {
            float v = n.lattice(x, y);
            if (v < 0.55f)
                c.set(x, y, v < 0.1f ? Palette::GREEN[3] : Palette::withAlpha(Palette::GREEN[1], 255));
        }
        if (n.chance(0.2f))
            c.fillCircle(static_cast<float>(x), static_cast<float>(std::min(h - 3, depth)), 1.2f,
                         Palette::GREEN[2]);
    }
    // Strands of web across the top corner.
    for (int i = 0; i < 4; ++i)
        c.line(1, 2 + i * 3.0f, 2 + i * 3.0f, 1, Palette::withAlpha(Palette::BONE[2], 170));
    c.line(1, 1, 12, 12, Palette::withAlpha(Palette::BONE[2], 170));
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
    // A giant toadstool: its cap squashes under a runner and throws it up.
    Canvas c(T, 10);
    float capH = 5.5f * (1 - squash * 0.5f);
    float capW = 9.5f * (1 + squash * 0.15f);
    float stemTop = 10 - 3 * (1 - squash * 0.4f);
    c.fillRect(7, static_cast<int>(stemTop), 6, 10, Palette::BONE[1]);
    Canvas cap(T, 10);
    cap.fillEllipse(10, stemTop, capW, capH, Palette::VIOLET[1]);
    cap.clearRect(0, static_cast<int>(stemTop) + 1, T, 10);
    cap.bevel(Palette::VIOLET[2], Palette::VIOLET[0]);
    c.draw(cap, 0, 0);
    for (auto [x, y] : {std::pair{6.0f, -2.5f}, {11.0f, -4.0f}, {15.0f, -1.5f}})
        c.fillCircle(x, stemTop + y * (1 - squash * 0.5f), 1.0f, Palette::CYAN[2]);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas ObjectPainter::spikes(int width, bool bone)
{
    Canvas c(width / P, 10);
    int w = c.width();
    c.fillRect(0, 8, w, 2, bone ? Palette::EARTH[1] : Palette::IRON[0]);
    for (int x = 0; x + 4 <= w; x += 4)
    {
        Rgba tone = bone ? Palette::BONE[1] : Palette::IRON[2];
        c.fillPolygon({{x + 0.5f, 9}, {x + 3.5f, 9}, {x + 2.0f, bone ? 2.0f : 1.0f}}, tone);
        if (!bone && (x / 4) % 3 == 1)
            c.set(x + 2, 2, Palette::BLOOD[1]);
    }
    c.bevel(bone ? Palette::BONE[2] : Palette::STONE[4], bone ? Palette::BONE[0] : Palette::IRON[0]);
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

    assets.addPicture("obstacle01.png", spikes(80, false));
    assets.addPicture("obstacle02.png", spikes(160, true));
    assets.addPicture("diamond.png", gem());
    assets.addPicture("stop.png", stopSign());
    assets.addPicture("debris1.png", debris(16, 16, 900));
    assets.addPicture("debris2.png", debris(20, 12, 901));
    assets.addPicture("debris3.png", debris(12, 12, 902));
}
} // namespace artgen
