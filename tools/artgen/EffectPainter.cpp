/*
 * Paints particle textures as grey shapes on 16 x 16 or 8 x 8 logical canvases and enlarges each
 * by Grid::PIXEL; flame instead takes its colours from the FIRE palette, and focusGlow is left
 * unenlarged. paint builds each picture once and hands it to the AssetSet under its file name,
 * with the eight flame frames added together as the "fire" sheet.
 */
#include "EffectPainter.h"

#include "Grid.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace artgen
{
namespace
{
constexpr int P = Grid::PIXEL;
constexpr int SIZE = 16; // logical; 64 px on disk
constexpr float PI = 3.14159265f;

// Maps a brightness and an opacity in 0..1 to a grey pixel; values outside that range are clamped.
Rgba grey(float v, float alpha)
{
    auto b = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255);
    return {b, b, b, static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255)};
}
} // namespace

Canvas EffectPainter::star(int points, float inner, bool core)
{
    Canvas c(SIZE, SIZE);
    float cx = SIZE / 2.0f;
    std::vector<Point> shape;
    for (int i = 0; i < points * 2; ++i)
    {
        // Vertices alternate between the outer radius 7.5 and inner, PI / points apart starting
        // straight up: star(4, 1.5f, true) gives 8 vertices at 45 degree steps, the tips at top,
        // right, bottom and left.
        float a = i * PI / points - PI / 2;
        float r = (i % 2) ? inner : SIZE / 2.0f - 0.5f;
        shape.push_back({cx + std::cos(a) * r, cx + std::sin(a) * r});
    }
    c.glow(cx, cx, SIZE / 2.0f, grey(1, 0.35f), 2);
    c.fillPolygon(shape, grey(0.85f, 1));
    if (core)
        c.fillCircle(cx, cx, 1.6f, grey(1, 1));
    return c.scaled(P);
}

Canvas EffectPainter::puff(uint32_t seed, float roughness)
{
    Noise n(seed);
    Canvas c(SIZE, SIZE);
    float cx = SIZE / 2.0f;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            // Distance from the centre as a fraction of the radius 8, pushed in or out by noise
            // scaled by roughness so the rim is ragged; pixels reaching 1 stay transparent.
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cx) / (SIZE / 2.0f);
            d += (n.value(x * 0.5f, y * 0.5f) - 0.5f) * roughness;
            if (d >= 1)
                continue;
            // Three bands with a dithered seam between them, lighter towards the top left.
            float light = 0.75f + 0.25f * ((SIZE - x - y) / static_cast<float>(SIZE));
            float alpha = d < 0.55f ? 0.9f : (d < 0.8f ? 0.6f : 0.3f);
            // Alpha is 0.9 inside 0.55, 0.6 up to 0.8 and 0.3 beyond; odd pixels between 0.5 and
            // 0.55 drop to 0.6, a checkerboard across the inner seam.
            if (d > 0.5f && d < 0.6f && (x + y) % 2)
                alpha = 0.6f;
            c.set(x, y, grey(light, alpha));
        }
    return c.scaled(P);
}

Canvas EffectPainter::orb()
{
    Canvas c(SIZE, SIZE);
    c.glow(SIZE / 2.0f, SIZE / 2.0f, SIZE / 2.0f, grey(1, 0.8f), 1.6f);
    c.fillCircle(SIZE / 2.0f, SIZE / 2.0f, 2.5f, grey(1, 1));
    return c.scaled(P);
}

Canvas EffectPainter::ring()
{
    Canvas c(SIZE, SIZE);
    c.fillCircle(SIZE / 2.0f, SIZE / 2.0f, 6.5f, grey(0.9f, 0.9f));
    c.fillCircle(SIZE / 2.0f, SIZE / 2.0f, 4.5f, grey(1, 0.25f));
    // Two opaque pixels up and left of centre, a glint on the ring.
    c.set(5, 5, grey(1, 1));
    c.set(6, 5, grey(1, 1));
    return c.scaled(P);
}

Canvas EffectPainter::ember()
{
    Canvas c(8, 8);
    c.glow(4, 4, 4, grey(1, 0.55f), 1.4f);
    c.fillRect(3, 3, 2, 2, grey(1, 1));
    return c.scaled(P);
}

Canvas EffectPainter::streak()
{
    Canvas c(SIZE, SIZE);
    c.glow(SIZE / 2.0f, SIZE / 2.0f, SIZE / 2.0f, grey(1, 0.3f), 2);
    c.fillEllipse(SIZE / 2.0f, SIZE / 2.0f, 2, 6, grey(1, 0.9f));
    c.fillEllipse(SIZE / 2.0f, SIZE / 2.0f - 2, 1, 3, grey(1, 1));
    return c.scaled(P);
}

Canvas EffectPainter::tongue()
{
    // A soft blob with a solid heart: many of them rising and shrinking read as one flame.
    Canvas c(8, 8);
    c.glow(4, 4, 4, grey(1, 0.7f), 1.2f);
    c.fillCircle(4, 4, 2.2f, grey(1, 1));
    return c.scaled(P);
}

Canvas EffectPainter::flame(int frame)
{
    // Tongues of fire flickering upward: noise scrolled up over the frames, trimmed to a teardrop.
    Noise n(1000);
    Canvas c(20, 30);
    float scroll = frame * 1.6f;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // At the foot, y = 29 gives 0 and y = 3 gives 1; the rows above get fy > 1 and width
            // 0, and the 0.5 floor on the divisor below avoids dividing by zero there.
            float fy = (29 - y) / 26.0f; // 0 at the base, 1 a little below the top
            // Width tapers from 9.5 at the base to 0 at fy 1; below fy 0.15 it is also pinched, by
            // 0.6 at the base rising to about 1 at 0.15, so the flame stands on a narrower foot.
            float width = 9.5f * std::pow(std::max(0.0f, 1 - fy), 0.7f) * (fy < 0.15f ? 0.6f + fy * 2.6f : 1);
            // The centre line sways by up to 1.8 * fy pixels; frame * PI / 4 moves the phase an
            // eighth of a turn per frame, so the sway repeats after the 8 frames paint makes.
            float dx = std::abs(x + 0.5f - 10 - std::sin(fy * 5 + frame * PI / 4) * fy * 1.8f);
            float heat = 1 - dx / std::max(0.5f, width);
            // Every frame reads the same noise field and only slides it 1.6 rows further, which
            // reads as tongues rising; the fy term cools the top.
            heat += (n.fractal(x * 0.35f, (y + scroll) * 0.3f, 2) - 0.5f) * 0.8f - fy * 0.3f;
            if (heat <= 0.05f)
                continue;
            // Heat above 0.05 picks a FIRE tone from 1 to 4, hottest at the core; tone 0 is not
            // used here.
            int t = heat > 0.75f ? 4 : (heat > 0.5f ? 3 : (heat > 0.28f ? 2 : 1));
            c.set(x, y, Palette::FIRE[t]);
        }
    return c.scaled(P);
}

// The warm light behind a menu's focused button: smooth rather than pixelated, because it is
// stretched over buttons of every size.
Canvas EffectPainter::focusGlow()
{
    constexpr int GLOW_SIZE = 64;
    Canvas c(GLOW_SIZE, GLOW_SIZE);
    c.glow(GLOW_SIZE / 2.0f, GLOW_SIZE / 2.0f, GLOW_SIZE / 2.0f, Palette::withAlpha(Palette::GOLD[2], 200),
           1.2f);
    // Returned without scaled(P), so it keeps 64 x 64 smooth pixels.
    return c;
}

void EffectPainter::paint(AssetSet& assets)
{
    assets.addPicture("sparkles.png", star(4, 1.5f, true));
    assets.addPicture("spawn_sparkles.png", star(4, 2.2f, true));
    assets.addPicture("finish_sparkles.png", star(8, 3.0f, true));
    assets.addPicture("lever_sparkles.png", star(4, 1.0f, false));
    assets.addPicture("trigger_sparkles.png", orb());
    assets.addPicture("fire-sparkles.png", ember());
    assets.addPicture("dust.png", puff(1100, 0.35f));
    assets.addPicture("land_dust.png", puff(1101, 0.5f));
    assets.addPicture("bouncepad_particles.png", ring());
    assets.addPicture("bouncepad_trigger.png", streak());
    assets.addPicture("menu_focus_glow.png", focusGlow());
    assets.addPicture("torch_flame.png", tongue());
    std::vector<Canvas> fire;
    for (int i = 0; i < 8; ++i)
        fire.push_back(flame(i));
    assets.addSheet("fire", fire, 0.5f, 0.5f);
}
} // namespace artgen
