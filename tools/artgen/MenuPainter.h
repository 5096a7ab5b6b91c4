#pragma once

#include "AssetSet.h"
#include "TextPainter.h"

#include <string>

namespace artgen
{
// Menu backgrounds, the level buttons' pictures (open and locked) and their outlines.
class MenuPainter
{
public:
    static constexpr int LEVEL_COUNT = 7;

    static void paint(AssetSet& assets, const std::string& titleFont);

    // File names of the level buttons, numbered from 1.
    static std::string levelIconName(int level);
    static std::string lockedLevelIconName(int level);

private:
    static Canvas mainMenu(const TextPainter& text);
    static Canvas levelSky();
    static Canvas levelMenu();
    static Canvas levelIcon(int level, const TextPainter& text);
    static Canvas locked(const Canvas& icon);
    static Canvas outline(bool enabled);
};
} // namespace artgen
