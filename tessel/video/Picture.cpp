/*
 * Decodes a picture file into an Image and records its alpha coverage at level 0. When mipmaps are
 * wanted, it also records coverage at every generated level and keeps copies of those levels'
 * pixels.
 */
#include "tessel/video/Picture.h"

#include "tessel/video/MipChain.h"

namespace tessel::video
{
std::shared_ptr<Picture> Picture::decode(const std::string& filename, const std::string& path, bool mipmaps)
{
    auto picture = std::make_shared<Picture>();
    // A picture that cannot be decoded yields null, and no coverage is started.
    if (!picture->image.initFromPath(filename, path))
        return nullptr;
    picture->mipmaps = mipmaps;
    const auto width = static_cast<uint32_t>(picture->image.getSize().width);
    const auto height = static_cast<uint32_t>(picture->image.getSize().height);
    picture->coverage.start(width, height);
    picture->coverage.addLevel(0, width, height, picture->image.getData().data());
    if (mipmaps)
        buildMipChain(picture->image.getData().data(), width, height,
                      [&](uint32_t level, uint32_t levelWidth, uint32_t levelHeight, const uint8_t* pixels)
                      {
                          picture->coverage.addLevel(level, levelWidth, levelHeight, pixels);
                          // The level is copied now because the chain's buffer is reused for later
                          // levels. At 4 bytes per RGBA texel, a 4 x 2 level takes 32 bytes.
                          const std::size_t bytes = static_cast<std::size_t>(levelWidth) * levelHeight * 4;
                          picture->levels.push_back({levelWidth, levelHeight, {pixels, pixels + bytes}});
                      });
    return picture;
}
} // namespace tessel::video
