/*
 * Composes two preview images from an already filled AssetSet and writes each as a PNG. A Stage
 * pairs the set with one canvas: find looks a picture up by name, and stand, frame and particle
 * composite it over what earlier calls left, so the order of calls in write sets the depth from
 * back to front. write builds a 1600 x 900 level scene over a banded night sky; writeMenus lays
 * the two menu screens side by side on a canvas twice 1024 wide. Both return whatever writePng
 * returns.
 */
#include "PreviewScene.h"

#include "BitmapText.h"
#include "Noise.h"

#include <cstdio>

namespace artgen
{
namespace
{
constexpr int WIDTH = 1600;
constexpr int HEIGHT = 900;
// The y of the floor line; things standing on the floor pass it as their bottom edge.
constexpr int GROUND = 740;

// Holds the set by reference, so the set must outlive the Stage; canvas is public so the free
// functions and writeMenus can paint on it or replace it.
class Stage
{
public:
    explicit Stage(const AssetSet& assets) : assets(assets), canvas(WIDTH, HEIGHT) {}

    // Linear search by exact name over every picture, where the first match wins. A missing name
    // is reported on stderr and yields null, and each drawing helper then skips that picture, so a
    // gap in the set leaves a hole in the preview instead of stopping it.
    const Canvas* find(const std::string& name) const
    {
        for (const auto& p : assets.pictures())
            if (p.name == name)
                return &p.canvas;
        std::fprintf(stderr, "artgen: the preview misses %s\n", name.c_str());
        return nullptr;
    }
    // Places a picture by its bottom-left corner, as things stand on the ground.
    void stand(const std::string& name, int left, int bottom)
    {
        if (const Canvas* c = find(name))
            canvas.draw(*c, left, bottom - c->height());
    }
    void frame(const std::string& sheet, int index, int fw, int fh, int left, int bottom)
    {
        if (const Canvas* c = find(sheet))
        {
            // Frames are read row by row: with a 360-wide sheet and 120-wide frames there are 3
            // columns, so index 2 is cropped from (240, 0) and index 4 from (120, fh).
            int columns = c->width() / fw;
            canvas.draw(c->crop((index % columns) * fw, (index / columns) * fh, fw, fh), left, bottom - fh);
        }
    }
    // A particle as the game draws it: the white texture tinted and scaled.
    void particle(const std::string& name, int cx, int cy, int size, Rgba tint)
    {
        const Canvas* c = find(name);
        if (!c)
            return;
        // The texture is shrunk to size x size and centred on (cx, cy); each channel is then
        // multiplied by the tint over 255, so a fully white texel under {255, 190, 80, 230} blends
        // in as exactly that colour.
        Canvas small = c->shrunk(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                Rgba p = small.get(x, y);
                canvas.blend(
                    cx - size / 2 + x, cy - size / 2 + y,
                    {static_cast<uint8_t>(p.r * tint.r / 255), static_cast<uint8_t>(p.g * tint.g / 255),
                     static_cast<uint8_t>(p.b * tint.b / 255), static_cast<uint8_t>(p.a * tint.a / 255)});
            }
    }

    const AssetSet& assets;
    Canvas canvas;
};

void sky(Canvas& c)
{
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            // y is floored to a multiple of 4 and scaled by 4 / GROUND: y 184 gives 736 * 4 / 740
            // = 0, y 188 gives 1, and every row from about 555 down is clamped to band 3.
            int band = std::min(3, y / 4 * 4 * 4 / GROUND);
            c.set(x, y, Palette::NIGHT[band]);
        }
    // Drawn after the bands so the light lies over them.
    c.glow(160, 140, 260, Palette::withAlpha(Palette::NIGHT[5], 70), 1.5f);
}
} // namespace

bool PreviewScene::write(const AssetSet& assets, const std::string& path, const std::string& fontFolder)
{
    Stage s(assets);
    sky(s.canvas);
    // A fixed seed keeps the particle scatter the same on every run; each particle call draws its
    // offsets from this one generator, so reordering the loops below moves every later particle.
    Noise n(3000);

    // Background, far to near.
    s.stand("bg-cliff01.png", -80, GROUND);
    s.stand("bg-forest08.png", 420, GROUND);
    s.stand("bg-forest06.png", 1220, GROUND);
    s.stand("bg-forest03.png", 760, GROUND);
    s.stand("bg-forest01.png", 1420, GROUND);
    s.stand("bg-lapotne07.png", 620, GROUND);
    s.stand("back-stone02.png", 200, GROUND);
    s.stand("ritual-place.png", 980, GROUND);
    s.stand("bg-bush01.png", 1320, GROUND);
    s.stand("bg-bush03.png", 660, GROUND);
    s.stand("back-grass01.png", 20, GROUND);
    s.stand("eyes01.png", 700, 690);
    s.stand("eyes02.png", 1040, 330);
    s.frame("bat-flying.png", 0, 120, 80, 820, 240);
    s.stand("light01.png", 380, 720);
    s.stand("torch.png", 500, 720);

    // The solid ground and platforms.
    s.stand("grassless10.png", 0, HEIGHT);
    s.stand("grassless10.png", 800, HEIGHT);
    s.stand("rock03.png", 240, 460);
    s.stand("rock01.png", 480, 200);
    s.stand("rock01.png", 560, 200);
    s.stand("rock02.png", 640, 200);
    s.stand("bat.png", 300, 540);
    s.stand("rock05.png", 1200, GROUND);
    s.stand("lever.png", 1200, GROUND - 160);

    // Objects.
    s.stand("arrow.png", 180, GROUND);
    s.stand("bouncepad.png", 300, GROUND);
    s.stand("obstacle01.png", 400, GROUND);
    // Frame 2 of a sheet cut into 80 x 120 frames.
    s.frame("fire.png", 2, 80, 120, 580, GROUND - 20);
    s.stand("portal1.png", 960, GROUND);
    s.stand("sand.png", 1290, GROUND);
    s.stand("box.png", 1370, GROUND);
    s.stand("destroyable-state2.png", 1370, GROUND - 80);
    s.stand("door.png", 1450, GROUND);
    s.stand("sticky.png", 1530, GROUND);
    s.stand("diamond.png", 700, 420);
    s.stand("stop.png", 1120, 460 - 0);

    // Characters.
    s.stand("stand.png", 40, GROUND);
    // Frame 2 of a sheet cut into 120 x 120 frames.
    s.frame("run.png", 2, 120, 120, 300, 460);
    s.stand("jump_green.png", 480, 420);
    s.stand("wallslide.png", 1080 + 28, 620);
    s.stand("witch.png", 660, GROUND);
    s.stand("skeleton.png", 840, GROUND);

    // Particles around the fire and the runner who just landed.
    for (int i = 0; i < 12; ++i)
        s.particle("fire-sparkles.png", 620 + n.rangeInt(-20, 20), GROUND - 140 - n.rangeInt(0, 120), 14,
                   {255, 190, 80, 230});
    for (int i = 0; i < 6; ++i)
        s.particle("land_dust.png", 100 + n.rangeInt(-50, 50), GROUND - n.rangeInt(0, 30), 40,
                   {158, 148, 168, 170});
    for (int i = 0; i < 8; ++i)
        s.particle("sparkles.png", 1040 + n.rangeInt(-40, 40), 480 - n.rangeInt(0, 80), 22,
                   {140, 216, 255, 220});
    for (int i = 0; i < 5; ++i)
        s.particle("bouncepad_particles.png", 340 + n.rangeInt(-30, 30), GROUND - 50 - n.rangeInt(0, 60), 12,
                   {128, 230, 255, 200});

    // Overlays pass in front of everything.
    s.stand("overlay-forest01.png", 0, 240);
    s.stand("overlay-forest01.png", 800, 200);
    s.stand("overlay01.png", 560, GROUND + 20);
    s.stand("overlay03.png", 1300, 320);

    BitmapText text;
    // A font that fails to load only drops its own captions; the image is still written.
    if (text.load(fontFolder, "font.fnt"))
    {
        text.draw(s.canvas, "Press any key to play", WIDTH / 2, 300, Palette::WHITE, 1);
        text.draw(s.canvas, "Time: 21.35 seconds", WIDTH / 2, 360, Palette::WHITE, 1);
    }
    BitmapText title;
    if (title.load(fontFolder, "AmericanPatriot.fnt"))
    {
        title.draw(s.canvas, "Play", WIDTH / 2, 820, {161, 35, 14, 255}, 1.5f);
        title.draw(s.canvas, "Fullscreen", WIDTH / 2 - 420, 820, {253, 177, 70, 255}, 1);
        title.draw(s.canvas, "Exit", WIDTH / 2 + 420, 820, {253, 177, 70, 255}, 1);
    }
    return s.canvas.writePng(path);
}
// Builds the menu preview on its own canvas: the 1600 x 900 one made by the Stage is replaced
// before anything is drawn.
bool PreviewScene::writeMenus(const AssetSet& assets, const std::string& path, const std::string& fontFolder)
{
    // Both menus side by side; y of a caption is the menus' own (origin in the middle, y up).
    constexpr int W = 1024;
    constexpr int H = 768;
    Stage s(assets);
    // The main menu is shrunk to fill the left half exactly, while the level menu is drawn at its
    // own size starting at x = W.
    s.canvas = Canvas(2 * W, H);
    if (const Canvas* main = s.find("main_menu.png"))
        s.canvas.draw(main->shrunk(W, H), 0, 0);
    if (const Canvas* levels = s.find("level_menu.png"))
        s.canvas.draw(*levels, W, 0);
    // Seven level slots: the first two take the open icon and outline, the rest the locked icon
    // and the disabled outline.
    for (int i = 0; i < 7; ++i)
    {
        std::string icon = "level" + std::to_string(i + 1) + (i < 2 ? ".png" : "_locked.png");
        const Canvas* picture = s.find(icon);
        const Canvas* ring = s.find(i < 2 ? "level_outline.png" : "level_outline_disabled.png");
        // Three columns 300 apart around the centre of the right half and rows 200 apart from H /
        // 2 - 200: slot 6 falls in column 0, row 2, so at (1236, 584).
        int cx = W + W / 2 + 300 * (i % 3) - 300;
        int cy = H / 2 - (200 - 200 * (i / 3));
        // Icon and ring are both drawn at half size, offset by a quarter of their full size so
        // they centre on (cx, cy); the ring comes second so it frames the icon.
        if (picture)
            s.canvas.draw(picture->shrunk(picture->width() / 2, picture->height() / 2),
                          cx - picture->width() / 4, cy - picture->height() / 4);
        if (ring)
            s.canvas.draw(ring->shrunk(ring->width() / 2, ring->height() / 2), cx - ring->width() / 4,
                          cy - ring->height() / 4);
    }
    BitmapText title;
    if (title.load(fontFolder, "AmericanPatriot.fnt"))
    {
        title.draw(s.canvas, "Play", W / 2, H / 2 + 324, {161, 35, 14, 255}, 1.5f);
        title.draw(s.canvas, "Fullscreen", W / 2 - 312, H / 2 + 324, {253, 177, 70, 255}, 1);
        title.draw(s.canvas, "Exit", W / 2 + 312, H / 2 + 324, {253, 177, 70, 255}, 1);
        title.draw(s.canvas, "Back", W + W / 2, H / 2 + 344, {253, 177, 70, 255}, 1);
    }
    return s.canvas.writePng(path);
}
} // namespace artgen
