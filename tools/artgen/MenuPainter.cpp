#include "MenuPainter.h"

#include "CharacterPainter.h"
#include "EffectPainter.h"
#include "Grid.h"
#include "Masonry.h"
#include "Noise.h"
#include "ObjectPainter.h"
#include "SceneryPainter.h"
#include "TerrainPainter.h"

#include <algorithm>
#include <cmath>

namespace artgen
{
namespace
{
constexpr int P = Grid::PIXEL;
constexpr float PI = 3.14159265f;
constexpr int ICON_W = 100; // logical; 400 x 300 on disk, shown at half size
constexpr int ICON_H = 75;
constexpr int RING = 3;

// Back to logical pixels: every painter hands out pictures already enlarged by PIXEL.
Canvas logical(const Canvas& c)
{
    return c.shrunk(c.width() / P, c.height() / P);
}

// Night sky in bands, with an ordered dither at each seam, as a limited palette would have it.
void sky(Canvas& c, int horizon, int firstStep, int lastStep)
{
    static constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    int steps = lastStep - firstStep;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
        {
            float f = std::min(1.0f, static_cast<float>(y) / horizon) * steps;
            int step = static_cast<int>(f);
            float frac = f - step;
            if (frac * 16 > BAYER[y % 4][x % 4] + 0.5f)
                ++step;
            c.set(x, y, Palette::NIGHT[std::min(lastStep, firstStep + step)]);
        }
}

void stars(Canvas& c, Noise& n, int count, int maxY)
{
    for (int i = 0; i < count; ++i)
    {
        int x = n.rangeInt(0, c.width() - 1);
        int y = n.rangeInt(0, maxY);
        c.set(x, y, n.chance(0.2f) ? Palette::BONE[2] : Palette::NIGHT[5]);
    }
}

void moon(Canvas& c, float x, float y, float r)
{
    c.glow(x, y, r * 2.6f, Palette::withAlpha(Palette::NIGHT[5], 90), 1.6f);
    c.fillCircle(x, y, r, Palette::BONE[2]);
    c.fillCircle(x + r * 0.3f, y + r * 0.2f, r * 0.25f, Palette::BONE[1]);
    c.fillCircle(x - r * 0.35f, y - r * 0.3f, r * 0.15f, Palette::BONE[1]);
    c.fillCircle(x + r * 0.1f, y - r * 0.5f, r * 0.12f, Palette::BONE[1]);
}

// A jagged ridge from the left edge to the right, filled down to the bottom.
void ridge(Canvas& c, Noise& n, float baseY, float amplitude, float roughness, Rgba tone, Rgba rim)
{
    int w = c.width();
    std::vector<int> top(w);
    for (int x = 0; x < w; ++x)
        top[x] = static_cast<int>(baseY - n.fractal(x * roughness, baseY, 4) * amplitude);
    for (int x = 0; x < w; ++x)
    {
        for (int y = std::max(0, top[x]); y < c.height(); ++y)
            c.set(x, y, tone);
        // Moonlight from the top left catches the slopes that face it.
        if (x > 0 && top[x] >= top[x - 1] && rim.a > 0)
            c.set(x, top[x], rim);
    }
}

void treeLine(Canvas& c, Noise& n, float baseY, float height, Rgba tone)
{
    for (int x = -4; x < c.width() + 4; x += n.rangeInt(3, 6))
    {
        float h = height * n.range(0.6f, 1.0f);
        float half = h * 0.22f;
        c.fillPolygon({{x - half, baseY}, {x + half, baseY}, {static_cast<float>(x), baseY - h}}, tone);
    }
    c.fillRect(0, static_cast<int>(baseY), c.width(), c.height(), tone);
}

Canvas framed(Canvas c)
{
    for (int x = 0; x < c.width(); ++x)
    {
        c.set(x, 0, Palette::INK);
        c.set(x, c.height() - 1, Palette::INK);
    }
    for (int y = 0; y < c.height(); ++y)
    {
        c.set(0, y, Palette::INK);
        c.set(c.width() - 1, y, Palette::INK);
    }
    return c;
}

Canvas title(const TextPainter& text, const std::string& words, float height)
{
    Canvas face = text.render(words, height, Palette::FIRE[3], true);
    Canvas out(face.width() + 4, face.height() + 4);
    // A hard drop shadow down-right, away from the moon, then the ink outline.
    Canvas shadow = face;
    shadow.tint(Palette::FIRE[0], 1);
    out.draw(shadow, 3, 3);
    Canvas lit = face;
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x)
            if (lit.get(x, y).a > 0 && y > lit.height() * 0.55f)
                lit.set(x, y, Palette::FIRE[2]);
    lit.bevel(Palette::FIRE[4], Palette::FIRE[1]);
    out.draw(lit, 1, 1);
    out.outline(Palette::INK);
    return out;
}
} // namespace

std::string MenuPainter::levelIconName(int level)
{
    return "level" + std::to_string(level) + ".png";
}

std::string MenuPainter::lockedLevelIconName(int level)
{
    return "level" + std::to_string(level) + "_locked.png";
}

Canvas MenuPainter::levelSky()
{
    // 512 x 480 logical: 2048 x 1920 on disk (the most a level 9_1 Direct3D device takes), shown at
    // twice that behind a level and carried along with the camera, so one picture covers any view.
    // Brightest at its foot, where the far hills stand; the moon sits above the usual view's centre.
    Canvas c(512, 480);
    Noise n(2100);
    sky(c, 470, 0, 2);
    stars(c, n, 320, 400);
    moon(c, 330, 300, 12);
    return c.scaled(P);
}

Canvas MenuPainter::mainMenu(const TextPainter& text)
{
    // 512 x 384 logical: 2048 x 1536 on disk, drawn at half size over the 1024 x 768 menu.
    Canvas c(512, 384);
    Noise n(2000);
    sky(c, 300, 0, 3);
    stars(c, n, 260, 220);
    moon(c, 70, 132, 20);
    ridge(c, n, 255, 80, 0.012f, Palette::NIGHT[1], Palette::NIGHT[3]);
    // Mist in the valley, dithered so it stays pixel art.
    for (int y = 262; y < 300; ++y)
        for (int x = 0; x < c.width(); ++x)
            if ((x + y) % 2 == 0 && (y < 280 || (x / 2 + y) % 3 == 0))
                c.blend(x, y, Palette::withAlpha(Palette::NIGHT[4], 50));
    ridge(c, n, 312, 34, 0.02f, Palette::mix(Palette::NIGHT[1], Palette::NIGHT[2], 0.5f), Palette::NIGHT[3]);

    // The ritual stones on the near hill, lit by two fires (the game gives them flames of particles).
    Canvas stones = logical(SceneryPainter::standingStone(96, 192, 2001, true));
    Canvas side = logical(SceneryPainter::standingStone(80, 160, 2002, false));
    c.draw(side, 300, 262);
    c.draw(stones, 330, 252);
    c.draw(side.mirrored(), 362, 266);
    for (float fx : {318.0f, 355.0f})
    {
        c.glow(fx, 292, 22, Palette::withAlpha(Palette::FIRE[3], 80), 1.5f);
        // Embers at the foot of the fire; the flame itself is the game's.
        c.fillRect(static_cast<int>(fx) - 3, 294, 6, 1, Palette::FIRE[1]);
        c.fillRect(static_cast<int>(fx) - 2, 293, 4, 1, Palette::FIRE[2]);
    }
    treeLine(c, n, 330, 26, Palette::mix(Palette::NIGHT[1], Palette::INK, 0.5f));
    // Eyes watching from the trees, and bats crossing the moon.
    Canvas eyes = logical(CharacterPainter::eyesInTheDark(0));
    c.draw(eyes, 236, 300);
    c.draw(logical(CharacterPainter::eyesInTheDark(1)), 440, 322);
    Canvas tallPine = logical(SceneryPainter::pine(320, 1280, 2003, 0.45f));
    c.draw(tallPine, 512 - tallPine.width() + 20, 384 - tallPine.height());
    Canvas deadTree = logical(SceneryPainter::deadTree(360, 1000, 2004, 0.5f));
    c.draw(deadTree, 420, 384 - deadTree.height());

    // Foreground: a cliff on the left where the two runners (sprites of the game) look out over the valley.
    Canvas cliff(190, 140);
    cliff.fillPolygon({{0, 36}, {60, 32}, {118, 36}, {146, 48}, {164, 88}, {186, 140}, {0, 140}},
                      Palette::STONE[2]);
    Masonry::paint(cliff, {Palette::STONE, 9, 0.12f, true}, 2005);
    for (int x = 0; x < 150; ++x)
        for (int y = 0; y < 140; ++y)
            if (cliff.get(x, y).a > 0)
            {
                for (int k = 0; k < 3 && y + k < 140; ++k)
                    cliff.set(x, y + k, Palette::MOSS[k == 0 ? 3 : 2]);
                break;
            }
    cliff.outline(Palette::INK);
    c.draw(cliff, 0, 262);

    // Bottom band: the ground where the buttons sit, and an altar slab under "Play" so its dark red reads.
    ridge(c, n, 356, 6, 0.05f, Palette::INK, Palette::CLEAR);
    // "Play" is drawn at 1.5 times, about 120 x 40 logical pixels around (256, 354).
    Canvas slab(160, 50);
    slab.fillRect(1, 1, 158, 48, Palette::STONE[3]);
    static constexpr Rgba PALE[5] = {Palette::STONE[2], Palette::STONE[3], Palette::STONE[4],
                                     Palette::STONE[4], Palette::BONE[2]};
    Masonry::paint(slab, {PALE, 16, 0.04f, true}, 2006);
    slab.outline(Palette::INK);
    c.draw(slab, 256 - 80, 329);
    for (float x : {182.0f, 330.0f})
    {
        c.fillRect(static_cast<int>(x), 322, 2, 7, Palette::BONE[1]);
        // Candles: the game lights them.
        c.glow(x + 1, 320, 6, Palette::withAlpha(Palette::FIRE[3], 140), 1.5f);
    }

    Canvas name = title(text, "GRIMVALE", 84);
    c.draw(name, (c.width() - name.width()) / 2, 18);
    return c.scaled(P);
}

Canvas MenuPainter::levelMenu()
{
    // 256 x 192 logical: 1024 x 768, shown as it is. The middle stays calm for the buttons.
    Canvas c(256, 192);
    Noise n(2100);
    sky(c, 160, 0, 2);
    stars(c, n, 70, 90);
    moon(c, 16, 14, 8);
    ridge(c, n, 150, 40, 0.02f, Palette::NIGHT[1], Palette::NIGHT[2]);
    treeLine(c, n, 170, 18, Palette::mix(Palette::NIGHT[1], Palette::INK, 0.5f));
    // Dark pines framing both sides, and a stone floor at the bottom.
    Canvas leftTree = logical(SceneryPainter::pine(160, 640, 2101, 0.55f));
    Canvas rightTree = logical(SceneryPainter::pine(200, 720, 2102, 0.5f));
    c.draw(leftTree, -10, 192 - leftTree.height());
    c.draw(rightTree, 256 - rightTree.width() + 12, 192 - rightTree.height());
    Canvas floor = logical(TerrainPainter::rockBlock(13, 1, 2103));
    c.draw(floor, 0, 180);
    // Torches at the edges, clear of the three columns of level buttons; their flames are the game's.
    for (float x : {16.0f, 240.0f})
    {
        c.glow(x, 166, 16, Palette::withAlpha(Palette::FIRE[3], 70), 1.5f);
        Canvas torch = logical(SceneryPainter::torch(false));
        c.draw(torch, static_cast<int>(x) - 10, 180 - torch.height());
    }
    return c.scaled(P);
}

Canvas MenuPainter::levelIcon(int level, const TextPainter& text)
{
    Canvas c(ICON_W, ICON_H);
    Noise n(2200 + level);
    sky(c, ICON_H - 10, level == 7 ? 0 : 1, level == 7 ? 2 : 3);
    stars(c, n, 25, 40);
    auto put = [&](const Canvas& picture, int x, int groundY)
    {
        Canvas l = logical(picture);
        c.draw(l, x, groundY - l.height());
    };
    const int ground = ICON_H - 10;
    Canvas floor = logical(TerrainPainter::groundBlock(5, 1, 2200 + level));
    c.draw(floor, 0, ground);
    CharacterPainter::Pose jump;
    jump.bodyY = -2;
    jump.frontFootX = 19;
    jump.frontFootY = 26;
    jump.backFootX = 12;
    jump.handX = 21;
    jump.handY = 9;
    jump.hemSwing = 3.5f;
    switch (level)
    {
    case 1: // running and held jumps
        put(SceneryPainter::pine(160, 240, 2210, 0.8f), 4, ground);
        put(SceneryPainter::pine(120, 200, 2211, 0.7f), 74, ground);
        put(CharacterPainter::runner(CharacterPainter::RED, jump).scaled(P), 36, ground - 14);
        break;
    case 2: // wall jumps
    {
        put(TerrainPainter::rockBlock(1, 3, 2220), 80, ground);
        put(TerrainPainter::rockBlock(1, 2, 2221), 0, ground);
        CharacterPainter::Pose slide;
        slide.bodyX = 13;
        slide.frontFootX = 21;
        slide.frontFootY = 26;
        slide.handX = 22;
        slide.handY = 11;
        slide.lean = 2;
        put(CharacterPainter::runner(CharacterPainter::GREEN, slide).scaled(P), 55, ground - 24);
        break;
    }
    case 3: // bounce pads, breakables and boxes
        put(ObjectPainter::box(), 72, ground);
        put(ObjectPainter::box(), 72, ground - 20);
        put(ObjectPainter::breakable(2, 0), 20, ground - 42);
        put(ObjectPainter::bouncePad(0), 30, ground);
        put(CharacterPainter::runner(CharacterPainter::RED, jump).scaled(P), 26, ground - 16);
        break;
    case 4: // levers, doors and portals
        put(ObjectPainter::portal(Palette::VIOLET, 0.3f, 0), 4, ground);
        put(ObjectPainter::lever(0.6f, true), 46, ground);
        put(ObjectPainter::door(0.3f), 76, ground);
        break;
    case 5: // enemies
        put(CharacterPainter::witch(false), 8, ground);
        put(CharacterPainter::skeleton(true), 58, ground);
        put(CharacterPainter::eyesInTheDark(1), 38, 26);
        break;
    case 6: // sticky walls and melting sand
        put(ObjectPainter::sticky(), 0, ground);
        put(ObjectPainter::sand(0, 0), 46, ground);
        put(ObjectPainter::sand(0.4f, 3), 66, ground);
        put(CharacterPainter::runner(CharacterPainter::GREEN, {}).mirrored().scaled(P), 14, ground - 26);
        break;
    default: // the ritual
        put(SceneryPainter::standingStone(96, 224, 2270, true), 8, ground);
        put(SceneryPainter::standingStone(96, 200, 2271, false), 68, ground);
        c.glow(50, ground - 10.0f, 20, Palette::withAlpha(Palette::FIRE[3], 90), 1.5f);
        put(EffectPainter::flame(2), 40, ground);
        put(CharacterPainter::eyesInTheDark(2), 35, 18);
        break;
    }
    // The level number, large, bottom left.
    Canvas number = title(text, std::to_string(level), 30);
    c.draw(number, 3, ICON_H - number.height() - 1);
    return framed(c).scaled(P);
}

Canvas MenuPainter::locked(const Canvas& icon)
{
    Canvas c = logical(icon);
    c.desaturate(0.85f, 0.55f);
    // A padlock in the middle.
    Canvas lock(20, 22);
    lock.fillEllipse(10, 7, 6, 6, Palette::IRON[2]);
    lock.clearEllipse(10, 7, 3.5f, 3.5f);
    lock.clearRect(0, 7, 20, 15);
    lock.fillRect(6, 7, 2, 3, Palette::IRON[2]);
    lock.fillRect(12, 7, 2, 3, Palette::IRON[2]);
    lock.fillRect(3, 10, 14, 11, Palette::GOLD[0]);
    lock.bevel(Palette::GOLD[1], Palette::INK);
    lock.fillRect(9, 13, 2, 5, Palette::INK);
    lock.outline(Palette::INK);
    c.draw(lock, (ICON_W - 20) / 2, (ICON_H - 22) / 2);
    return c.scaled(P);
}

Canvas MenuPainter::outline(bool enabled)
{
    Canvas c(ICON_W + 2 * RING, ICON_H + 2 * RING);
    const Rgba* ramp = enabled ? Palette::GOLD : Palette::IRON;
    c.fillRect(0, 0, c.width(), c.height(), ramp[1]);
    c.clearRect(RING, RING, ICON_W, ICON_H);
    for (int x = 0; x < c.width(); ++x)
        c.set(x, 0, ramp[2]);
    for (int y = 0; y < c.height(); ++y)
        c.set(0, y, ramp[2]);
    for (int x = 0; x < c.width(); ++x)
        c.set(x, c.height() - 1, ramp[0]);
    for (int y = 0; y < c.height(); ++y)
        c.set(c.width() - 1, y, ramp[0]);
    // Studs at the corners.
    for (auto [x, y] :
         {std::pair{1, 1}, {c.width() - 4, 1}, {1, c.height() - 4}, {c.width() - 4, c.height() - 4}})
    {
        c.fillRect(x, y, 3, 3, ramp[0]);
        c.set(x + 1, y + 1, ramp[2]);
    }
    return c.scaled(P);
}

void MenuPainter::paint(AssetSet& assets, const std::string& titleFont)
{
    TextPainter text;
    text.load(titleFont);
    assets.addPicture("main_menu.png", mainMenu(text));
    assets.addPicture("bg-sky01.png", levelSky());
    assets.addPicture("level_menu.png", levelMenu());
    for (int level = 1; level <= LEVEL_COUNT; ++level)
    {
        Canvas icon = levelIcon(level, text);
        assets.addPicture(lockedLevelIconName(level), locked(icon));
        assets.addPicture(levelIconName(level), std::move(icon));
    }
    assets.addPicture("level_outline.png", outline(true));
    assets.addPicture("level_outline_disabled.png", outline(false));
}
} // namespace artgen
