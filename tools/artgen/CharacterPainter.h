#pragma once

#include "AssetSet.h"

namespace artgen
{
// The hooded runner in both looks, the enemies and the creatures.
class CharacterPainter
{
public:
    // The cloak's four tones, dark to light; the rest of the runner is shared by both looks.
    struct Look
    {
        Rgba cloak[4];
        const char* suffix;
    };
    static const Look RED;
    static const Look GREEN;

    // Where the runner's limbs are in one picture (logical pixels, 30 x 30, ground at the bottom row).
    struct Pose
    {
        float bodyX = 15, bodyY = 0; // offset of the upper body
        float frontFootX = 17, frontFootY = 29;
        float backFootX = 13, backFootY = 29;
        float handX = 19, handY = 18;
        float otherHandX = -1, otherHandY = -1; // a second hand in view, when both hold on to something
        float hemSwing = 0;                     // how far the cloak's hem trails behind
        float lean = 0;                         // forward tilt of the upper body, pixels at the head
    };

    static void paint(AssetSet& assets);
    static Canvas runner(const Look& look, const Pose& pose);

    static Canvas witch(bool hit);
    static Canvas skeleton(bool walking);
    static Canvas eyesInTheDark(int variant);

private:
    static void paintRunner(AssetSet& assets, const Look& look);
    static Canvas statue(const Look& look);
    static Canvas impact(const Look& look);
    static Canvas bonePile();
    static Canvas eyeCreature(bool hit);
    static Canvas batHanging();
    static Canvas batFlying(int frame);
};
} // namespace artgen
