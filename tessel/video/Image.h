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
    bool initFromFile(const std::string& newFilename);
    // Decodes the file at `path` (found already) as the picture called `newFilename`; touches no
    // engine service, so any thread may call it.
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
