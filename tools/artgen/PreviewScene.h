#pragma once

#include "AssetSet.h"

#include <string>

namespace artgen
{
// A made-up stretch of level built from the generated pictures, with both fonts on top, so the set can be
// judged as the player sees it: foreground against background, characters against both.
class PreviewScene
{
public:
    // fontFolder holds the baked fonts; without them the text is left out.
    static bool write(const AssetSet& assets, const std::string& path, const std::string& fontFolder);
    // The main and level menus at the game's 1024 x 768, with their captions where the menus put them.
    static bool writeMenus(const AssetSet& assets, const std::string& path, const std::string& fontFolder);
};
} // namespace artgen
