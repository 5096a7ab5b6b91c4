#include "tessel/video/Image.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

#include <stb/stb_image.h>

namespace tessel::video
{
bool Image::initFromFile(const std::string& newFilename)
{
    const auto& fileSystem = theEngine().getFileSystem();
    return initFromPath(newFilename, fileSystem ? fileSystem->getPath(newFilename) : newFilename);
}

bool Image::initFromPath(const std::string& newFilename, const std::string& path)
{
    filename = newFilename;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels)
    {
        log("Failed to open texture file %s, reason: %s", filename.c_str(), stbi_failure_reason());
        return false;
    }

    size = Size2(static_cast<float>(width), static_cast<float>(height));
    data.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}
} // namespace tessel::video
