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

uint32_t bigEndian32(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The least the pixels of a PNG whose chunks all fit take once inflated, when its compressed data
// could not hold them; none when it could, or when the header is not one (stb then says why).
// Deflate packs at most 1032 bytes into one, so a few bytes declaring millions of pixels are
// refused before stb allocates and fills the whole picture.
std::optional<uint64_t> pngPixelsBeyondTheirData(const std::string& bytes)
{
    constexpr uint64_t MOST_DEFLATE_RATIO = 1032;
    constexpr uint64_t SLACK_BYTES = 4096;
    constexpr std::size_t CHUNK_FRAME_BYTES = 12;
    std::size_t position = PNG_SIGNATURE_BYTES;
    if (bytes.size() < position + CHUNK_FRAME_BYTES + 13 || bytes.compare(position + 4, 4, "IHDR") != 0)
        return std::nullopt;
    const uint64_t width = bigEndian32(bytes, position + 8);
    const uint64_t height = bigEndian32(bytes, position + 12);
    const uint64_t bitDepth = static_cast<uint8_t>(bytes[position + 16]);
    const uint8_t colourType = static_cast<uint8_t>(bytes[position + 17]);
    const uint64_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    uint64_t compressed = 0;
    while (position + CHUNK_FRAME_BYTES <= bytes.size())
    {
        const uint32_t length = bigEndian32(bytes, position);
        if (bytes.compare(position + 4, 4, "IDAT") == 0)
            compressed += length;
        position += CHUNK_FRAME_BYTES + length;
    }
    // Without the filter byte of each row, and for interlaced pictures the least of all.
    const uint64_t pixels = height * ((width * channels * bitDepth + 7) / 8);
    if (pixels <= compressed * MOST_DEFLATE_RATIO + SLACK_BYTES)
        return std::nullopt;
    return pixels;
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
    std::string problem;
    switch (readBoundedFile(path, bytes, MAX_PICTURE_FILE_BYTES, &problem))
    {
    case ReadStatus::READ:
        break;
    case ReadStatus::NOT_FOUND:
        log("Failed to open texture file %s: not found", filename.c_str());
        return false;
    case ReadStatus::NOT_REGULAR:
        log("Failed to open texture file %s: %s", filename.c_str(), problem.c_str());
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

    if (const auto declared = pngPixelsBeyondTheirData(bytes))
    {
        log("Failed to open texture file %s: its data cannot hold the %s bytes of pixels it declares",
            filename.c_str(), groupDigits(static_cast<std::size_t>(*declared)).c_str());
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
