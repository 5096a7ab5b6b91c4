#pragma once

#include "tessel/math/Rectangle.h"
#include "tessel/math/Size2.h"
#include "tessel/math/Vector2.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tessel::scene
{
// The frames of a JSON sprite sheet, in the array form TexturePacker and Aseprite write, and the
// image they are cut from.
class SpriteSheet
{
public:
    // The most frames a sheet may hold, far above any animation: a longer one is refused whole.
    static constexpr std::size_t MAX_FRAMES = 4096;

    struct Frame
    {
        Rectangle rectangle; // texels as stored: a rotated frame occupies h x w of them
        bool rotated = false;
        Size2 sourceSize; // the untrimmed picture
        Vector2 offset;   // where the trimmed part sits in it, y downwards
        Vector2 pivot{0.5F, 0.5F};
    };

    // Reads a sheet found through the file system; empty (and logged, naming the file and the key)
    // when it cannot be opened or parsed, or when a key is missing or holds a value it cannot use.
    static std::shared_ptr<SpriteSheet> load(const std::string& filename);

    const Size2& getTextureSize() const { return textureSize; }
    // The image as found here, which is not always the name the sheet gives.
    const std::string& getImageFilename() const { return imageFilename; }
    const std::vector<Frame>& getFrames() const { return frames; }

private:
    Size2 textureSize;
    std::string imageFilename;
    std::vector<Frame> frames;
};
} // namespace tessel::scene
