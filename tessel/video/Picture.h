#pragma once

#include "tessel/video/AlphaCoverage.h"
#include "tessel/video/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::video
{
// A picture decoded and, if asked, with its mip levels made and mapped: all the work a texture needs before
// the device is told, done where it suits (a loader thread while the window opens).
class Picture
{
public:
    struct Level
    {
        uint32_t width;
        uint32_t height;
        std::vector<uint8_t> pixels;
    };

    // Decodes the file at `path` (found already) as the picture called `filename`; touches no
    // engine service, so any thread may call it. Empty when the file cannot be decoded.
    static std::shared_ptr<Picture> decode(const std::string& filename, const std::string& path,
                                           bool mipmaps);

    const Image& getImage() const { return image; }
    bool hasMipmaps() const { return mipmaps; }
    // Levels 1 and below, largest first.
    const std::vector<Level>& getLevels() const { return levels; }
    const AlphaCoverage& getCoverage() const { return coverage; }

private:
    Image image;
    bool mipmaps = false;
    std::vector<Level> levels;
    AlphaCoverage coverage;
};
} // namespace tessel::video
