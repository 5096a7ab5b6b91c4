#pragma once

#include "AssetSet.h"

namespace artgen
{
// Background scenery (trees, bushes, cliffs, standing stones) in cold low-contrast tones without outlines,
// and the near-black overlays that pass in front of the runner.
class SceneryPainter
{
public:
    static void paint(AssetSet& assets);

    static Canvas pine(int width, int height, uint32_t seed, float shade);
    static Canvas deadTree(int width, int height, uint32_t seed, float shade);
    static Canvas cliff(int width, int height, uint32_t seed);
    static Canvas standingStone(int width, int height, uint32_t seed, bool rune);
    // Unlit: the bare stick and cup, for places that give it a flame of particles.
    static Canvas torch(bool lit = true);

private:
    static Canvas bush(int width, int height, uint32_t seed);
    static Canvas trilithon(int width, int height, uint32_t seed);
    static Canvas canopyOverlay(int width, int height, uint32_t seed);
    static Canvas grassOverlay(int width, int height, uint32_t seed);
    static Canvas fernOverlay(int width, int height, uint32_t seed);
    static Canvas vineOverlay(int width, int height, uint32_t seed);
    static Canvas thornOverlay(int width, int height, uint32_t seed);
    static Canvas light(int size);
    static Canvas ritualPlace(uint32_t seed);
    static Canvas blood(uint32_t seed);
};
} // namespace artgen
