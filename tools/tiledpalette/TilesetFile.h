#pragma once

#include "PaletteTile.h"

#include <string>
#include <vector>

namespace TiledPalette
{
// A Tiled image-collection tileset (.tsx): one tile per palette tile, keeping its id, with its
// picture (in the "images" folder beside the file), its size and its properties. Tile objects
// are anchored at their bottom-left corner, as on every orthogonal map.
class TilesetFile
{
public:
    struct Size
    {
        int width = 0;
        int height = 0;
    };

    // The tiles' picture sizes in the order of group.tiles.
    static std::string text(const PaletteGroup& group, const std::vector<Size>& sizes);
};
} // namespace TiledPalette
