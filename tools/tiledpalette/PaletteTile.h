#pragma once

#include <string>
#include <vector>

namespace TiledPalette
{
// A custom property of a tile, as Tiled writes it: a name, a Tiled type ("int", "float", "bool",
// "string") and the value as text.
struct TileProperty
{
    std::string name;
    std::string type;
    std::string value;
};

// Where a tile's picture comes from: a whole picture of the game, or one frame of a sprite sheet,
// with another picture drawn over it (tinted) where a marker needs telling apart.
struct PictureSource
{
    std::string picture;               // a picture file, or a sprite sheet's .json
    int frame = 0;                     // the frame, when `picture` is a sheet
    std::string overlay;               // drawn centred on the upper half; empty for none
    unsigned overlayTint = 0xFFFFFFFF; // 0xRRGGBBAA, multiplied into the overlay
};

// One tile of the palette: an object or enemy definition, or a marker.
struct PaletteTile
{
    int id = 0;            // the tile's id in its tileset: the definition's id for definitions
    std::string type;      // Tiled's tile type: the kind of level object, "enemy" or the marker
    std::string imageName; // the PNG written for it, in the palette's images folder
    PictureSource source;
    std::vector<TileProperty> properties;
};

// A tileset: the tiles a designer looks for together.
struct PaletteGroup
{
    std::string fileName; // without the folder, e.g. "solids.tsx"
    std::string name;     // as Tiled shows it
    std::vector<PaletteTile> tiles;
};
} // namespace TiledPalette
