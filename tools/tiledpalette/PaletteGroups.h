#pragma once

#include "PaletteTile.h"
#include "level/Definitions.h"

#include <vector>

namespace TiledPalette
{
// Sorts the game's definitions into the tilesets a designer looks through: solids, hazards,
// pickups, devices, signs and scenery, enemies, and the level's markers. An object's group
// follows its kind of level object (the game's list of them); plain objects are solids when they
// have a body that holds a runner up, scenery otherwise.
class PaletteGroups
{
public:
    static std::vector<PaletteGroup> make(const Grimvale::Definitions& definitions);
};
} // namespace TiledPalette
