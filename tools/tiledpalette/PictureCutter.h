#pragma once

#include "PaletteTile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TiledPalette
{
// Writes the picture of a palette tile as a PNG of its own: a whole picture of the game is copied
// byte for byte, a sprite sheet's frame is cut out of the sheet's image (and a marker's overlay
// drawn over it). Pictures are found through the engine's file system, as the game finds them.
class PictureCutter
{
public:
    struct Written
    {
        bool ok = false;
        int width = 0;
        int height = 0;
        std::string problem; // why it failed
    };

    static Written write(const PictureSource& source, const std::string& path);

private:
    struct Pixels
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    static Written copyWhole(const std::string& picture, const std::string& path);
    static bool cutFrame(const std::string& sheet, int frame, Pixels& pixels, std::string& problem);
    static bool decode(const std::string& picture, Pixels& pixels, std::string& problem);
    static void drawOver(Pixels& base, const Pixels& top, unsigned tint);
};
} // namespace TiledPalette
