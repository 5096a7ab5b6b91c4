/*
 * Keeps a texture's recorded size, flags, file name and alpha coverage, and lets back ends reuse a
 * picture's prepared mip levels. initFromPicture points prepared at the picture only while
 * initFromData runs. During that call a back end's makeMipLevels copies the picture's levels
 * instead of building them, and coverLevel skips mapping. Afterwards a static texture takes the
 * picture's own coverage.
 */
#include "tessel/video/Texture.h"

#include "tessel/video/Image.h"
#include "tessel/video/MipChain.h"
#include "tessel/video/Picture.h"

namespace tessel::video
{
bool Texture::init(const Size2& newSize, bool isDynamic, bool withMipmaps)
{
    size = newSize;
    dynamic = isDynamic;
    mipmaps = withMipmaps;
    return true;
}

bool Texture::initFromFile(const std::string& newFilename, bool isDynamic, bool withMipmaps)
{
    filename = newFilename;
    dynamic = isDynamic;
    mipmaps = withMipmaps;

    Image image;
    if (!image.initFromFile(newFilename))
        return false;
    // The decoded pixels go through initFromData, the method back ends override.
    return initFromData(image.getData().data(), image.getSize(), isDynamic, withMipmaps);
}

bool Texture::initFromPicture(const Picture& picture, bool isDynamic)
{
    const Image& image = picture.getImage();
    filename = image.getFilename();
    prepared = &picture;
    const bool made = initFromData(image.getData().data(), image.getSize(), isDynamic, picture.hasMipmaps());
    // Cleared straight away, so later uploads build their own mip levels and map their own
    // coverage.
    prepared = nullptr;
    if (made && !isDynamic)
        coverage = picture.getCoverage();
    return made;
}

uint32_t Texture::makeMipLevels(const uint8_t* pixels, uint32_t levelWidth, uint32_t levelHeight,
                                const LevelWriter& writeLevel) const
{
    // Falls back to building the chain unless a picture is being made into this texture, has mip
    // levels, and these pixels are its own level 0.
    if (!prepared || !prepared->hasMipmaps() || prepared->getImage().getData().data() != pixels)
        return buildMipChain(pixels, levelWidth, levelHeight, writeLevel);
    uint32_t level = 1;
    for (const Picture::Level& made : prepared->getLevels())
        writeLevel(level++, made.width, made.height, made.pixels.data());
    // With three prepared levels this writes levels 1 to 3 and returns 4, counting level 0.
    return level;
}

bool Texture::initFromData(const uint8_t* /*pixels*/, const Size2& newSize, bool isDynamic, bool withMipmaps)
{
    size = newSize;
    dynamic = isDynamic;
    mipmaps = withMipmaps;
    return true;
}

bool Texture::upload(const uint8_t* /*pixels*/, const Size2& newSize)
{
    size = newSize;
    // Only a dynamic texture accepts new pixels.
    return dynamic;
}
void Texture::coverLevel(uint32_t level, uint32_t levelWidth, uint32_t levelHeight, const uint8_t* pixels)
{
    if (prepared)
        return; // mapped with the picture
    // A dynamic texture, or a level without pixels, leaves coverage unknown.
    if (dynamic || !pixels)
    {
        coverage.clear();
        return;
    }
    // Level 0 restarts the map at the full size before its level is added.
    if (level == 0)
        coverage.start(levelWidth, levelHeight);
    coverage.addLevel(level, levelWidth, levelHeight, pixels);
}
} // namespace tessel::video
