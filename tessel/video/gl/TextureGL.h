#pragma once

#include "tessel/video/Texture.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace tessel::video
{
// A texture on the OpenGL device. Row 0 of the pixels is level 0's first row, so texture
// coordinate (0, 0) samples the picture's top-left corner without any flip.
class TextureGL : public Texture
{
public:
    TextureGL() = default;
    ~TextureGL() override;

    bool init(const Size2& newSize, bool isDynamic, bool withMipmaps) override;
    bool initFromData(const uint8_t* pixels, const Size2& newSize, bool isDynamic, bool withMipmaps) override;
    bool upload(const uint8_t* pixels, const Size2& newSize) override;

    GLuint getTextureId() const { return textureId; }
    uint32_t getWidth() const { return width; }
    uint32_t getHeight() const { return height; }
    // Levels filled with pixels; sampling never reaches beyond them.
    uint32_t getMipLevels() const { return mipLevels; }

private:
    bool createTexture(const uint8_t* pixels, uint32_t newWidth, uint32_t newHeight);
    void uploadPixels(const uint8_t* pixels, uint32_t levelWidth, uint32_t levelHeight);
    void release();

    GLuint textureId = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 0;
};
} // namespace tessel::video
