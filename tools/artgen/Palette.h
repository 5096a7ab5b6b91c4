#pragma once

#include <cstdint>

namespace artgen
{
struct Rgba
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

// The one palette every picture is painted from: a cold night with warm fire as the only strong accent.
// Ramps run from dark to light; light always falls from the top left.
class Palette
{
public:
    static constexpr Rgba CLEAR{0, 0, 0, 0};
    static constexpr Rgba INK{13, 11, 20, 255}; // outlines and the deepest shadow
    static constexpr Rgba WHITE{255, 255, 255, 255};

    // Foreground stone: warm grey, lit top-left.
    static constexpr Rgba STONE[5] = {
        {38, 33, 48, 255}, {66, 60, 80, 255}, {96, 90, 110, 255}, {134, 128, 148, 255}, {180, 176, 190, 255}};
    // Earth of the ground tiles.
    static constexpr Rgba EARTH[4] = {
        {43, 30, 26, 255}, {74, 50, 38, 255}, {110, 74, 50, 255}, {148, 104, 63, 255}};
    // Moss and leaves in the foreground.
    static constexpr Rgba MOSS[4] = {
        {23, 51, 42, 255}, {36, 80, 56, 255}, {59, 122, 69, 255}, {106, 168, 79, 255}};
    // Background scenery: cold, low contrast, never outlined.
    static constexpr Rgba NIGHT[6] = {{12, 14, 28, 255}, {16, 22, 42, 255},  {24, 34, 61, 255},
                                      {35, 50, 86, 255}, {51, 71, 110, 255}, {78, 100, 140, 255}};
    // Fire, torches and the first runner's cloak.
    static constexpr Rgba FIRE[5] = {
        {90, 26, 20, 255}, {161, 35, 14, 255}, {224, 84, 28, 255}, {253, 177, 70, 255}, {255, 233, 160, 255}};
    // The second runner's cloak and slime.
    static constexpr Rgba GREEN[4] = {
        {29, 74, 42, 255}, {47, 122, 58, 255}, {86, 182, 74, 255}, {166, 224, 106, 255}};
    static constexpr Rgba BONE[3] = {{143, 134, 112, 255}, {207, 198, 168, 255}, {240, 234, 208, 255}};
    // Witchcraft and the first portal.
    static constexpr Rgba VIOLET[4] = {
        {58, 26, 90, 255}, {107, 47, 160, 255}, {164, 95, 224, 255}, {224, 176, 255, 255}};
    // Cold magic: the second portal and sparkles.
    static constexpr Rgba CYAN[3] = {{26, 74, 90, 255}, {47, 143, 160, 255}, {111, 224, 232, 255}};
    static constexpr Rgba WOOD[4] = {
        {52, 32, 24, 255}, {86, 54, 34, 255}, {124, 82, 48, 255}, {164, 118, 70, 255}};
    static constexpr Rgba IRON[3] = {{40, 42, 52, 255}, {74, 78, 92, 255}, {120, 126, 140, 255}};
    static constexpr Rgba BLOOD[2] = {{106, 13, 18, 255}, {160, 24, 34, 255}};
    static constexpr Rgba GOLD[3] = {{140, 96, 30, 255}, {212, 160, 52, 255}, {255, 226, 120, 255}};
    static constexpr Rgba SKIN_WITCH[3] = {{60, 96, 52, 255}, {96, 140, 70, 255}, {140, 180, 96, 255}};
    static constexpr Rgba EYE_GLOW{255, 225, 74, 255};
    static constexpr Rgba EYE_RED{255, 59, 47, 255};

    static Rgba withAlpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }
    // Linear mix, t in 0..1.
    static Rgba mix(Rgba a, Rgba b, float t);
    // Darker or lighter by a factor, for one-off tones between ramp steps.
    static Rgba scale(Rgba c, float f);
    // Grey of the same lightness, for locked and petrified looks.
    static Rgba desaturate(Rgba c, float amount);
};
} // namespace artgen
