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
} // namespace tessel::video
