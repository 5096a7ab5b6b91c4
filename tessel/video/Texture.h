#pragma once

#include "tessel/math/Size2.h"
#include "tessel/video/AlphaCoverage.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tessel::video
{
class Picture;

// A picture on the graphics device. The base class records what it was given and draws nothing.
class Texture
{
public:
    Texture() = default;
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual bool init(const Size2& newSize, bool isDynamic, bool withMipmaps);
    virtual bool initFromFile(const std::string& newFilename, bool isDynamic, bool withMipmaps);
    // Pixels are 8-bit RGBA, rows tightly packed, top row first.
    virtual bool initFromData(const uint8_t* pixels, const Size2& newSize, bool isDynamic, bool withMipmaps);
    // A picture decoded ahead, its mip levels made already (a file's name is the picture's).
    bool initFromPicture(const Picture& picture, bool isDynamic);
    // A static texture refuses, with the new size recorded all the same.
    virtual bool upload(const uint8_t* pixels, const Size2& newSize);

    const std::string& getFilename() const { return filename; }
    const Size2& getSize() const { return size; }
    bool isDynamic() const { return dynamic; }
    bool hasMipmaps() const { return mipmaps; }
    // Changes whenever the device object behind this texture is made anew, so a renderer knows
    // that what it last bound for it is gone.
    uint32_t getDeviceRevision() const { return deviceRevision; }
    // Where the picture may show; known for static pictures made from pixels, unknown otherwise.
    const AlphaCoverage& getCoverage() const { return coverage; }

protected:
    void deviceObjectRemade() { ++deviceRevision; }
    // Back ends report each level they upload; a dynamic texture's pixels change too often to map.
    void coverLevel(uint32_t level, uint32_t levelWidth, uint32_t levelHeight, const uint8_t* pixels);
    using LevelWriter = std::function<void(uint32_t level, uint32_t levelWidth, uint32_t levelHeight,
                                           const uint8_t* levelPixels)>;
    // The mip levels below these pixels, handed to `writeLevel` from level 1 down; those of the
    // picture being made into this texture are made already. Returns the count including level 0.
    uint32_t makeMipLevels(const uint8_t* pixels, uint32_t levelWidth, uint32_t levelHeight,
                           const LevelWriter& writeLevel) const;

    std::string filename;
    Size2 size;
    bool dynamic = false;
    bool mipmaps = false;
    uint32_t deviceRevision = 0;
    AlphaCoverage coverage;

private:
    const Picture* prepared = nullptr; // while initFromPicture runs
};
} // namespace tessel::video
