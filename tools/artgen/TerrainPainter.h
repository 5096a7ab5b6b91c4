#pragma once

#include "AssetSet.h"

namespace artgen
{
// Foreground solids (rock and ground tiles on the 80 px grid) and the low-contrast walls behind them.
class TerrainPainter
{
public:
    static void paint(AssetSet& assets);

    // One solid block of stone, w x h tiles, mossy on top. Shared with the menus' vignettes.
    static Canvas rockBlock(int widthTiles, int heightTiles, uint32_t seed);
    static Canvas groundBlock(int widthTiles, int heightTiles, uint32_t seed);

private:
    static Canvas backGrass(int width, int height, uint32_t seed);
    static Canvas backStone(int width, int height, uint32_t seed);
};
} // namespace artgen
