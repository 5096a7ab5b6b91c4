#include "tessel/video/Texture.h"

#include "tessel/video/Image.h"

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
    return initFromData(image.getData().data(), image.getSize(), isDynamic, withMipmaps);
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
    return dynamic;
}
void Texture::coverLevel(uint32_t level, uint32_t levelWidth, uint32_t levelHeight, const uint8_t* pixels)
{
    if (dynamic || !pixels)
    {
        coverage.clear();
        return;
    }
    if (level == 0)
        coverage.start(levelWidth, levelHeight);
    coverage.addLevel(level, levelWidth, levelHeight, pixels);
}
} // namespace tessel::video
