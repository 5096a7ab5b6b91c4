#include "tessel/video/Image.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <optional>

namespace tessel::video
{
namespace
{
const char PNG_SIGNATURE[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t PNG_SIGNATURE_BYTES = 8;

// Every picture of the game is a PNG. stb reads a dozen formats more, and some of them (TGA, for
// one) go on reading pixels a short file does not have: a 111-byte file took seconds.
bool isPng(const std::string& bytes)
{
    return bytes.compare(0, PNG_SIGNATURE_BYTES, PNG_SIGNATURE, PNG_SIGNATURE_BYTES) == 0;
}

// The declared length of the first PNG chunk that runs past the end of the file; none when every
// chunk fits. stb allocates for a chunk's declared length before reading it, so a few bytes
// declaring a chunk of gigabytes would cost gigabytes; no real file does that.
std::optional<uint32_t> pngChunkPastTheEnd(const std::string& bytes)
{
    constexpr std::size_t CHUNK_FRAME_BYTES = 12; // length, type and checksum
    std::size_t position = PNG_SIGNATURE_BYTES;
    while (position + 4 <= bytes.size())
    {
        uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i)
            length = (length << 8) | static_cast<uint8_t>(bytes[position + i]);
        const std::size_t left = bytes.size() - position;
        if (left < CHUNK_FRAME_BYTES || length > left - CHUNK_FRAME_BYTES)
            return length;
        position += CHUNK_FRAME_BYTES + length;
    }
    return std::nullopt;
}
} // namespace

bool Image::initFromFile(const std::string& newFilename)
{
    const auto& fileSystem = theEngine().getFileSystem();
    return initFromPath(newFilename, fileSystem ? fileSystem->getPath(newFilename) : newFilename);
}

bool Image::initFromPath(const std::string& newFilename, const std::string& path)
{
    filename = newFilename;
    if (filename.empty())
    {
        log("Failed to open texture file: no name given");
        return false;
    }
    std::string bytes;
    switch (readBoundedFile(path, bytes, MAX_PICTURE_FILE_BYTES))
    {
    case ReadStatus::READ:
        break;
    case ReadStatus::NOT_FOUND:
        log("Failed to open texture file %s: not found", filename.c_str());
        return false;
    case ReadStatus::FAILED:
        log("Failed to open texture file %s: reading failed", filename.c_str());
        return false;
    case ReadStatus::TOO_LARGE:
        log("Failed to open texture file %s: more than %s bytes, the most a picture file may hold",
            filename.c_str(), groupDigits(MAX_PICTURE_FILE_BYTES).c_str());
        return false;
    }
    if (!isPng(bytes))
    {
        log("Failed to open texture file %s: not a PNG picture", filename.c_str());
        return false;
    }
    if (const auto chunk = pngChunkPastTheEnd(bytes))
    {
        log("Failed to open texture file %s: a chunk of %s bytes runs past the end of the file",
            filename.c_str(), groupDigits(*chunk).c_str());
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return false; // cannot happen under the cap; stb takes an int
    const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    // The header says what decoding would cost; a picture past the caps is never decoded.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(encoded, length, &width, &height, &channels))
    {
        log("Failed to open texture file %s: %s", filename.c_str(), stbi_failure_reason());
        return false;
    }
    if (width > static_cast<int>(MAX_SIDE) || height > static_cast<int>(MAX_SIDE))
    {
        log("Failed to open texture file %s: %d x %d pixels, more than the %u a side may have",
            filename.c_str(), width, height, MAX_SIDE);
        return false;
    }

    stbi_uc* pixels = stbi_load_from_memory(encoded, length, &width, &height, &channels, 4);
    if (!pixels)
    {
        log("Failed to open texture file %s: %s", filename.c_str(), stbi_failure_reason());
        return false;
    }
    size = Size2(static_cast<float>(width), static_cast<float>(height));
    data.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}
} // namespace tessel::video
