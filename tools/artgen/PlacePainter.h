#pragma once

#include "AssetSet.h"

namespace artgen
{
// The scenery of the places the levels pass through: a dusk forest, caves, ruins, the castle and the
// windswept peaks at dawn. Each
// has its own far layer and palette and a few pictures for the parallax layers in front of it. Like all
// background scenery they are never outlined and stay darker than anything a runner can touch.
class PlacePainter
{
public:
    static void paint(AssetSet& assets);

private:
    static Canvas duskSky();
    static Canvas duskHills(int width, int height, uint32_t seed, Rgba tone, Rgba rim);
    static Canvas pineRow(int width, int height, uint32_t seed, Rgba tone, Rgba rim);
    static Canvas caveWall();
    static Canvas stalactites(int width, int height, uint32_t seed, Rgba tone, Rgba rim);
    static Canvas stalagmites(int width, int height, uint32_t seed, Rgba tone, Rgba rim);
    static Canvas caveColumn(int width, int height, uint32_t seed);
    static Canvas crystals(uint32_t seed);
    static Canvas fungi(uint32_t seed);
    static Canvas distantRuins(int width, int height, uint32_t seed);
    static Canvas brokenArch(int width, int height, uint32_t seed);
    static Canvas brokenColumn(int width, int height, uint32_t seed);
    static Canvas ruinedWall(int width, int height, uint32_t seed);
    static Canvas stormSky();
    static Canvas castleFar(int width, int height, uint32_t seed);
    static Canvas tower(int width, int height, uint32_t seed);
    static Canvas battlements(int width, int height, uint32_t seed);
    static Canvas banner(int width, int height, uint32_t seed);
    static Canvas dawnSky();
    static Canvas peaks(int width, int height, uint32_t seed, Rgba tone, Rgba snow, float jag);
    static Canvas cairn(uint32_t seed);
    static Canvas prayerFlags(int width, int height, uint32_t seed);
};
} // namespace artgen
