#pragma once

#include "tessel/math/Size2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel::video
{
// A decoded picture: 8-bit RGBA, top row first.
class Image
{
public:
    // The widest and tallest picture decoded: four times the largest the game ships, and within
    // what every device it runs on takes as a texture.
    static constexpr uint32_t MAX_SIDE = 8192;

    bool initFromFile(const std::string& newFilename);
    // Decodes the file at `path` (found already) as the picture called `newFilename`; touches no
    // engine service, so any thread may call it. A file larger than MAX_PICTURE_FILE_BYTES or a
    // picture wider or taller than MAX_SIDE is refused, with a line, before it is decoded.
    bool initFromPath(const std::string& newFilename, const std::string& path);

    const std::string& getFilename() const { return filename; }
    const Size2& getSize() const { return size; }
    const std::vector<uint8_t>& getData() const { return data; }

private:
    std::string filename;
    Size2 size;
    std::vector<uint8_t> data;
};
} // namespace tessel::video
