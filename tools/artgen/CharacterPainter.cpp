/*
 * Paints each character and creature picture at a small logical size and scales it up by
 * Grid::PIXEL before it goes to the AssetSet. The two runners share one Pose-driven figure
 * painter: paintRunner varies the Pose to get still poses and the frames of the idle and run
 * sheets, and derives the stone and impact pictures from the same Look. Figures are built back to
 * front. Parts that need their own bevel are drawn on a separate transparent canvas and merged
 * with draw. In most of them outline runs last, so the ink rim wraps everything drawn before it.
 */
#include "CharacterPainter.h"

#include "Grid.h"
#include "Masonry.h"
#include "Noise.h"

#include <cmath>

namespace artgen
{
namespace
{
constexpr int P = Grid::PIXEL;
constexpr float PI = 3.14159265f;
const Rgba LEG = Palette::mix(Palette::INK, Palette::NIGHT[2], 0.6f);
const Rgba BOOT = Palette::WOOD[0];
const Rgba FACE = Palette::mix(Palette::INK, Palette::NIGHT[1], 0.3f);
const Rgba EYE = {255, 236, 170, 255};

// Draws two strokes, each two pixels thick, from hip to knee and from knee to foot; the knee sits
// 1.2 pixels right of the midpoint.
void limb(Canvas& c, float x0, float y0, float x1, float y1, Rgba tone)
{
    // Knees bend forward: the joint sits ahead of the straight line between hip and foot.
    float mx = (x0 + x1) / 2 + 1.2f;
    float my = (y0 + y1) / 2;
    c.line(x0, y0, mx, my, tone, 2);
    c.line(mx, my, x1, y1, tone, 2);
}
} // namespace

// RED's empty suffix names its files plainly (stand.png) and GREEN's adds _green
// (stand_green.png); statue also picks its seeds by whether the suffix is empty.
const CharacterPainter::Look CharacterPainter::RED{{Palette::FIRE[0], Palette::FIRE[1],
                                                    Palette::mix(Palette::FIRE[1], Palette::FIRE[2], 0.55f),
                                                    Palette::FIRE[2]},
                                                   ""};
const CharacterPainter::Look CharacterPainter::GREEN{
    {Palette::GREEN[0], Palette::GREEN[1], Palette::GREEN[2], Palette::GREEN[3]}, "_green"};

Canvas CharacterPainter::runner(const Look& look, const Pose& pose)
{
    // All runner poses share a 30 by 30 canvas, which keeps every frame the same size as addSheet
    // needs.
    Canvas c(30, 30);
    float bx = pose.bodyX;
    float by = pose.bodyY;
    float hipX = bx;
    float hipY = 21 + by;
    // Far leg first, in a darker tone, so the near leg reads in front.
    limb(c, hipX - 1, hipY, pose.backFootX, pose.backFootY - 1, Palette::scale(LEG, 0.7f));
    c.fillRect(static_cast<int>(pose.backFootX) - 1, static_cast<int>(pose.backFootY) - 1, 3, 1, BOOT);

    // The cloak and hood are drawn alone so that bevel lights and shades only their silhouette,
    // not the leg already on c; draw then blends them over the far leg.
    Canvas cloak(30, 30);
    float tilt = pose.lean;
    float hem = 23.5f + by;
    // Tilt moves only the shoulders and the hood, and hemSwing drags the back of the hem further
    // out as it grows.
    std::vector<Point> body{{bx - 4 + tilt, 11 + by},
                            {bx + 5 + tilt, 11 + by},
                            {bx + 8, hem - 0.5f},
                            {bx + 4, hem + 0.5f},
                            {bx - 1, hem},
                            {bx - 5 - pose.hemSwing, hem + 0.5f},
                            {bx - 8 - pose.hemSwing * 1.4f, hem - 1.5f},
                            {bx - 6, 15 + by}};
    cloak.fillPolygon(body, look.cloak[2]);
    // The hood, with its point falling back.
    cloak.fillCircle(bx + 1 + tilt, 9 + by, 6.2f, look.cloak[2]);
    cloak.fillPolygon({{bx - 3 + tilt, 4.5f + by},
                       {bx - 9 + tilt - pose.hemSwing * 0.5f, 8 + by},
                       {bx - 4 + tilt, 11 + by}},
                      look.cloak[2]);
    // A fold down the back and the shadow under the arm.
    cloak.line(bx - 2, 14 + by, bx - 3 - pose.hemSwing * 0.6f, hem - 1, look.cloak[1]);
    cloak.line(bx + 2, 15 + by, bx + 3, hem - 1, look.cloak[1]);
    cloak.bevel(look.cloak[3], look.cloak[0]);
    c.draw(cloak, 0, 0);

    // Near leg and boot.
    limb(c, hipX + 1, hipY, pose.frontFootX, pose.frontFootY - 1, LEG);
    c.fillRect(static_cast<int>(pose.frontFootX) - 1, static_cast<int>(pose.frontFootY) - 1, 3, 1, BOOT);

    // Face in the hood's shadow: only two small eyes catch the light.
    c.fillEllipse(bx + 3.5f + tilt, 10 + by, 3.2f, 3.3f, FACE);
    c.set(static_cast<int>(bx + 2 + tilt), static_cast<int>(10 + by), EYE);
    c.set(static_cast<int>(bx + 5 + tilt), static_cast<int>(10 + by), EYE);
    // Arm: a sleeve from the shoulder to a pale hand.
    float shoulderX = bx + 2 + tilt * 0.5f;
    float shoulderY = 14 + by;
    c.line(shoulderX, shoulderY, pose.handX, pose.handY, look.cloak[1], 2);
    c.set(static_cast<int>(pose.handX), static_cast<int>(pose.handY), Palette::BONE[1]);
    // A negative otherHandX leaves out the second arm.
    if (pose.otherHandX >= 0)
    {
        c.line(shoulderX, shoulderY + 2, pose.otherHandX, pose.otherHandY, look.cloak[1], 2);
        c.set(static_cast<int>(pose.otherHandX), static_cast<int>(pose.otherHandY), Palette::BONE[1]);
    }
    // Outlining once everything is in place puts a single ink rim round the whole figure instead
    // of round each part.
    c.outline(Palette::INK);
    return c;
}

void CharacterPainter::paintRunner(AssetSet& assets, const Look& look)
{
    std::string s = look.suffix;
    Pose stand;
    // Frames are scaled before they are stored, so sheets are laid out at the final pixel size.
    assets.addPicture("stand" + s + ".png", runner(look, stand).scaled(P));
    // Idling where the menus show them: the upper body sinks a pixel and rises again, the feet stay.
    std::vector<Canvas> idle;
    // Six frames, three up and three down; the hand follows the body so the arm does not stretch.
    for (float bodyY : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f})
    {
        Pose breath;
        breath.bodyY = bodyY;
        breath.handY = stand.handY + bodyY;
        idle.push_back(runner(look, breath).scaled(P));
    }
    assets.addSheet("idle" + s, idle);

    // Eight frames of a run: pass, push, contact, down for each leg. The body dips on contact and rises as
    // the legs pass under it.
    std::vector<Canvas> frames;
    for (int i = 0; i < 8; ++i)
    {
        // Each frame is 45 degrees of one stride, and the back foot runs half a cycle behind the
        // front one.
        float phase = i * 2 * PI / 8;
        Pose run;
        run.lean = 1.5f;
        run.bodyX = 15;
        // std::round takes halves away from zero: frame 0 gives round(-0.5) = -1, one pixel up,
        // and frame 2 gives round(1.0) = 1.
        run.bodyY = std::round(std::abs(std::sin(phase)) * 1.5f - 0.5f);
        run.frontFootX = 15 + 6 * std::sin(phase);
        // A foot lifts only while its cosine is positive, by up to 3.5 pixels; otherwise it stays
        // on the ground line at 29. At frame 0 the front foot is up at 25.5 and the back foot is
        // down at 29.
        run.frontFootY = 29 - std::max(0.0f, std::cos(phase)) * 3.5f;
        run.backFootX = 15 + 6 * std::sin(phase + PI);
        run.backFootY = 29 - std::max(0.0f, std::cos(phase + PI)) * 3.5f;
        run.handX = 16 + 4 * std::sin(phase + PI);
        run.handY = 18 + run.bodyY - std::abs(std::cos(phase)) * 1.5f;
        // Doubling the phase swings the hem twice per stride, once for each step.
        run.hemSwing = 2 + std::sin(phase * 2) * 1.2f;
        frames.push_back(runner(look, run).scaled(P));
    }
    assets.addSheet("run" + s, frames);

    Pose jump;
    jump.bodyY = -2;
    jump.frontFootX = 19;
    jump.frontFootY = 26;
    jump.backFootX = 12;
    jump.backFootY = 27;
    jump.handX = 21;
    jump.handY = 9;
    jump.hemSwing = 3.5f;
    jump.lean = 1;
    // Jump and wall slide are single pictures, not sheets.
    assets.addPicture("jump" + s + ".png", runner(look, jump).scaled(P));

    // Pressed against a wall on its right: hand and foot on the wall, cloak dragged up by the slide.
    Pose slide;
    slide.bodyX = 13;
    slide.bodyY = -1;
    slide.frontFootX = 21;
    slide.frontFootY = 26;
    slide.backFootX = 16;
    slide.backFootY = 29;
    slide.handX = 23;
    slide.handY = 13;
    slide.otherHandX = 22;
    slide.otherHandY = 18;
    slide.hemSwing = 2.5f;
    slide.lean = 2;
    assets.addPicture("wallslide" + s + ".png", runner(look, slide).scaled(P));

    // The stone and impact pictures come back already scaled from their painters, unlike the
    // runner poses above.
    assets.addPicture("rock" + s + ".png", statue(look));
    assets.addPicture(std::string("collision") + s + ".png", impact(look));
}

Canvas CharacterPainter::statue(const Look& look)
{
    Pose crouch;
    crouch.bodyY = 1;
    crouch.frontFootX = 18;
    crouch.backFootX = 12;
    crouch.handX = 20;
    crouch.handY = 17;
    // The crouching pose supplies only the silhouette; this figure stays unscaled and is not
    // stored.
    Canvas figure = runner(look, crouch);
    // Turned to stone: same silhouette, stone tones and cracks; a little of the cloak's colour stays in the
    // moss.
    Canvas stone(30, 30);
    // Ink outline pixels are left out, so the stone shape gets its own rim below.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (figure.get(x, y).a > 0 && figure.get(x, y) != Palette::INK)
                stone.set(x, y, Palette::STONE[2]);
    // RED's empty suffix has a null first character, so RED gets seed 60 for the masonry and 70
    // for the moss, and GREEN gets 61 and 71.
    Masonry::paint(stone, {Palette::STONE, 5, 0.2f, true}, look.suffix[0] ? 61 : 60);
    Noise n(look.suffix[0] ? 71 : 70);
    for (int i = 0; i < 10; ++i)
    {
        int x = n.rangeInt(8, 22);
        int y = n.rangeInt(6, 27);
        // Spots that fall outside the stone are skipped, so fewer than ten may show.
        if (stone.get(x, y).a > 0)
            stone.set(x, y, Palette::mix(look.cloak[1], Palette::STONE[1], 0.5f));
    }
    stone.outline(Palette::INK);
    return stone.scaled(P);
}

Canvas CharacterPainter::impact(const Look& look)
{
    Canvas c(30, 30);
    for (int i = 0; i < 8; ++i)
    {
        // Eight rays 45 degrees apart, turned by 0.2 radians and alternating between 13 and 8
        // pixels long.
        float a = i * PI / 4 + 0.2f;
        float len = (i % 2) ? 8.0f : 13.0f;
        c.line(15, 15, 15 + std::cos(a) * len, 15 + std::sin(a) * len, look.cloak[3], 2);
    }
    c.fillCircle(15, 15, 4, Palette::FIRE[4]);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas CharacterPainter::witch(bool hit)
{
    Canvas c(30, 40);
    // The hit picture returns from inside this branch with its own bevel and outline.
    if (hit)
    {
        // Knocked flat: robe spread on the ground, hat rolled off, eyes crossed out.
        c.fillEllipse(15, 35, 13, 4, Palette::VIOLET[1]);
        c.fillEllipse(9, 32, 4, 3.5f, Palette::SKIN_WITCH[1]);
        c.fillPolygon({{18, 26}, {27, 30}, {24, 34}, {16, 31}}, Palette::VIOLET[0]);
        c.fillRect(14, 32, 14, 2, Palette::VIOLET[0]);
        c.bevel(Palette::VIOLET[2], Palette::VIOLET[0]);
        c.line(7, 31, 9, 33, Palette::INK);
        c.line(9, 31, 7, 33, Palette::INK);
        c.outline(Palette::INK);
        return c.scaled(P);
    }
    // Staff behind the body, with a glowing orb.
    c.line(24, 12, 22, 39, Palette::WOOD[1], 1);
    c.glow(24.5f, 10.5f, 5, Palette::withAlpha(Palette::VIOLET[3], 140), 1.5f);
    c.fillCircle(24.5f, 10.5f, 2, Palette::VIOLET[3]);
    Canvas body(30, 40);
    // Robe: hunched, wide at the hem.
    body.fillPolygon({{10, 16}, {19, 15}, {23, 38}, {5, 39}, {4, 36}}, Palette::VIOLET[1]);
    body.line(12, 20, 9, 37, Palette::VIOLET[0]);
    body.line(17, 20, 19, 37, Palette::VIOLET[0]);
    // Head in profile: green skin, long hooked nose to the right.
    body.fillCircle(15, 13, 4, Palette::SKIN_WITCH[1]);
    body.fillPolygon({{18, 12}, {23, 15}, {18, 15}}, Palette::SKIN_WITCH[1]);
    // Grey hair down the back.
    body.fillPolygon({{10, 11}, {13, 11}, {12, 21}, {8, 20}}, Palette::STONE[3]);
    // The hat: wide brim, crooked tall crown.
    body.fillRect(7, 9, 16, 2, Palette::VIOLET[0]);
    body.fillPolygon({{10, 9}, {19, 9}, {16, 3}, {11, 0}, {13, 4}}, Palette::VIOLET[0]);
    body.fillRect(11, 7, 8, 1, Palette::FIRE[1]);
    // The body's dark edge is ink instead of a darker violet.
    body.bevel(Palette::VIOLET[2], Palette::INK);
    c.draw(body, 0, 0);
    // Hand on the staff, eye glowing.
    c.fillCircle(22.5f, 22, 1.4f, Palette::SKIN_WITCH[2]);
    // The eye and the last skin pixel are set after the bevel and the merge, so they keep their
    // exact colours.
    c.set(17, 12, Palette::EYE_GLOW);
    c.set(19, 17, Palette::SKIN_WITCH[0]);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas CharacterPainter::skeleton(bool walking)
{
    // Walking changes the sword, legs, feet and forearms; the trunk and skull are the same in both
    // pictures.
    Canvas c(30, 40);
    Rgba bone = Palette::BONE[1];
    Rgba joint = Palette::BONE[0];
    // Rusty sword, held forward when walking, planted when idle.
    if (walking)
        c.line(22, 20, 28, 9, Palette::IRON[2], 1);
    else
        c.line(23, 22, 23, 39, Palette::IRON[2], 1);
    // Legs.
    if (walking)
    {
        c.line(14, 26, 11, 32, joint, 1);
        c.line(11, 32, 10, 39, joint, 1);
        c.line(16, 26, 19, 32, bone, 1);
        c.line(19, 32, 19, 39, bone, 1);
    }
    else
    {
        c.line(13, 26, 13, 39, bone, 1);
        c.line(17, 26, 17, 39, bone, 1);
    }
    c.fillRect(walking ? 9 : 12, 39, 3, 1, bone);
    c.fillRect(walking ? 18 : 16, 39, 3, 1, bone);
    // Pelvis, spine and ribs.
    c.fillRect(12, 25, 7, 2, bone);
    c.line(15, 13, 15, 25, bone, 1);
    // Four ribs, each a little shorter than the one above, alternating between the two bone tones.
    for (int r = 0; r < 4; ++r)
        c.line(11.5f + r * 0.3f, 15.0f + r * 2, 18.5f - r * 0.3f, 15.0f + r * 2, r % 2 ? joint : bone, 1);
    // Arms.
    c.line(12, 15, 10, 21, bone, 1);
    c.line(10, 21, walking ? 11 : 10, walking ? 25 : 26, joint, 1);
    c.line(18, 15, 21, 19, bone, 1);
    c.line(21, 19, 22, walking ? 20 : 23, bone, 1);
    // Skull with dark sockets and a dim red glow inside.
    c.fillCircle(16, 8, 4.5f, bone);
    c.fillRect(14, 11, 5, 3, bone);
    // The bevel runs before the sockets are drawn, so they stay pure ink with the red glow set
    // inside them.
    c.bevel(Palette::BONE[2], Palette::BONE[0]);
    c.fillRect(15, 7, 2, 2, Palette::INK);
    c.fillRect(18, 7, 2, 2, Palette::INK);
    c.set(16, 8, Palette::EYE_RED);
    c.set(19, 8, Palette::EYE_RED);
    c.set(16, 12, Palette::INK);
    c.set(18, 12, Palette::INK);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas CharacterPainter::bonePile()
{
    // With a fixed seed, n.range places nine bones between x 6 and 24 and y 33 and 38, each tilted
    // by up to 0.6 radians, with a skull on top.
    Noise n(90);
    Canvas c(30, 40);
    for (int i = 0; i < 9; ++i)
    {
        float x = n.range(6, 24);
        float y = n.range(33, 38);
        float a = n.range(-0.6f, 0.6f);
        c.line(x - 4 * std::cos(a), y - 4 * std::sin(a), x + 4 * std::cos(a), y + 4 * std::sin(a),
               i % 2 ? Palette::BONE[1] : Palette::BONE[0], 1);
    }
    c.fillCircle(15, 34, 3.5f, Palette::BONE[1]);
    c.bevel(Palette::BONE[2], Palette::BONE[0]);
    c.set(14, 34, Palette::INK);
    c.set(16, 34, Palette::INK);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas CharacterPainter::eyeCreature(bool hit)
{
    Canvas c(30, 30);
    // Spindly legs under a big eyeball.
    for (int leg = 0; leg < 4; ++leg)
    {
        // Legs start at x 9, 13, 17 and 21 and splay alternately left and right by 2 pixels.
        float x = 9 + leg * 4;
        c.line(x, 20, x - 2 + (leg % 2) * 4, 29, Palette::FIRE[0], 1);
    }
    // The eyeball gets its own canvas so its bevel does not touch the legs.
    Canvas ball(30, 30);
    ball.fillCircle(15, 14, 9, Palette::BONE[2]);
    ball.bevel(Palette::WHITE, Palette::BONE[0]);
    c.draw(ball, 0, 0);
    // Veins.
    c.line(7, 12, 10, 14, Palette::BLOOD[1]);
    c.line(8, 18, 11, 17, Palette::BLOOD[1]);
    c.line(21, 20, 19, 18, Palette::BLOOD[1]);
    // When hit, a red band with an ink line above it takes the place of the iris and pupil.
    if (hit)
    {
        c.fillRect(8, 13, 15, 2, Palette::BLOOD[0]);
        c.line(9, 12, 21, 12, Palette::INK);
    }
    else
    {
        c.fillCircle(18, 14, 4, Palette::EYE_RED);
        c.fillCircle(18.5f, 14, 2, Palette::INK);
        c.set(17, 12, Palette::WHITE);
    }
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas CharacterPainter::batHanging()
{
    Canvas c(20, 20);
    c.fillRect(9, 0, 2, 3, Palette::INK);
    c.fillEllipse(10, 9, 4, 6.5f, Palette::VIOLET[0]);
    c.fillPolygon({{6, 5}, {4, 12}, {7, 15}}, Palette::mix(Palette::VIOLET[0], Palette::INK, 0.4f));
    c.fillPolygon({{14, 5}, {16, 12}, {13, 15}}, Palette::mix(Palette::VIOLET[0], Palette::INK, 0.4f));
    // The bevel runs before the eyes and feet are added, so those keep their colours.
    c.bevel(Palette::VIOLET[1], Palette::INK);
    // Upside down, so the eyes sit low.
    c.set(9, 12, Palette::EYE_RED);
    c.set(11, 12, Palette::EYE_RED);
    c.fillRect(8, 15, 1, 2, Palette::VIOLET[0]);
    c.fillRect(11, 15, 1, 2, Palette::VIOLET[0]);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas CharacterPainter::batFlying(int frame)
{
    // Four wing positions: up, level, down, level.
    static constexpr float LIFT[4] = {-7, -1, 5, -1};
    // frame % 4 wraps frame numbers past 3; with lift -7 the wing tips reach y 2, and with 5 they
    // drop to 14.
    float lift = LIFT[frame % 4];
    Canvas c(30, 20);
    Rgba wing = Palette::mix(Palette::VIOLET[0], Palette::INK, 0.3f);
    // Both wings come from one polygon, mirrored about x 15 by side.
    for (int side : {-1, 1})
    {
        float tipX = 15 + side * 14;
        float tipY = 9 + lift;
        c.fillPolygon({{15, 8},
                       {15 + side * 6.0f, 7 + lift * 0.5f},
                       {tipX, tipY},
                       {15 + side * 10.0f, 12 + lift * 0.3f},
                       {15 + side * 7.0f, 10 + lift * 0.3f},
                       {15 + side * 4.0f, 13}},
                      wing);
    }
    c.fillEllipse(15, 10, 3, 4, Palette::VIOLET[0]);
    c.fillPolygon({{13, 7}, {13.5f, 4}, {14.5f, 7}}, Palette::VIOLET[0]);
    c.fillPolygon({{15.5f, 7}, {16.5f, 4}, {17, 7}}, Palette::VIOLET[0]);
    c.bevel(Palette::VIOLET[1], Palette::INK);
    c.set(14, 9, Palette::EYE_RED);
    c.set(16, 9, Palette::EYE_RED);
    c.outline(Palette::INK);
    return c.scaled(P);
}

Canvas CharacterPainter::eyesInTheDark(int variant)
{
    Canvas c(30, 15);
    // A darker patch of shadow, then the eyes: the only thing that shows of whatever watches.
    c.fillEllipse(15, 7.5f, 14, 7, Palette::withAlpha(Palette::INK, 150));
    auto eyePair = [&](float x, float y, Rgba tone, float gap, bool slit)
    {
        for (float dx : {-gap / 2, gap / 2})
        {
            c.glow(x + dx, y, 3, Palette::withAlpha(tone, 110), 1.5f);
            c.fillEllipse(x + dx, y, 1.8f, slit ? 0.8f : 1.3f, tone);
            // Each eye is a soft glow, an ellipse that is flattened when slit is set, and a single
            // bright centre pixel.
            c.set(static_cast<int>(x + dx), static_cast<int>(y), Palette::FIRE[4]);
        }
    };
    // Variant 0 is one round pair, 1 is one wider slit pair and any other value gives three pairs;
    // unlike the other painters here, no outline is drawn.
    if (variant == 0)
        eyePair(15, 7.5f, Palette::EYE_GLOW, 7, false);
    else if (variant == 1)
        eyePair(15, 7.5f, Palette::EYE_RED, 9, true);
    else
    {
        eyePair(7, 5, Palette::EYE_GLOW, 6, false);
        eyePair(23, 5, Palette::EYE_GLOW, 6, true);
        eyePair(15, 10, Palette::EYE_RED, 6, true);
    }
    return c.scaled(P);
}

// The order of these calls is the order in which pictures and sheets sit in the AssetSet's lists.
void CharacterPainter::paint(AssetSet& assets)
{
    paintRunner(assets, RED);
    paintRunner(assets, GREEN);
    assets.addPicture("witch.png", witch(false));
    assets.addPicture("witch-hit.png", witch(true));
    assets.addPicture("skeleton.png", skeleton(true));
    assets.addPicture("skeleton-idle.png", skeleton(false));
    assets.addPicture("skeleton-hit.png", bonePile());
    assets.addPicture("eye.png", eyeCreature(false));
    assets.addPicture("eye-hit.png", eyeCreature(true));
    assets.addPicture("bat.png", batHanging());
    std::vector<Canvas> flight;
    for (int i = 0; i < 4; ++i)
        flight.push_back(batFlying(i));
    assets.addSheet("bat-flying", flight);
    // Variants 0 to 2 are stored as eyes01.png to eyes03.png.
    for (int i = 0; i < 3; ++i)
        assets.addPicture("eyes0" + std::to_string(i + 1) + ".png", eyesInTheDark(i));
}
} // namespace artgen
