/*
 * Keeps one GL 2D texture in RGBA8. The texture is created from pixels or from a zeroed buffer,
 * refilled in place when a new upload keeps the size, and recreated when the size changes. Each
 * fill writes level 0, then the smaller levels from makeMipLevels when mipmaps are on, and clamps
 * the level range to what was written. KeepTextureBinding undoes the binding changes made while
 * filling, so the renderer's texture binding stays as it was.
 */
#include "tessel/video/gl/TextureGL.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/gl/GLContext.h"

#include <utility>
#include <vector>

namespace tessel::video
{
namespace
{
// Truncates to whole pixels. Zero, negative and NaN extents give 0, so 99.7 becomes 99 and -3
// becomes 0.
uint32_t toPixels(float extent)
{
    return extent > 0.0F ? static_cast<uint32_t>(extent) : 0;
}

// Creating or refilling a texture must not disturb what the renderer believes is bound.
class KeepTextureBinding
{
public:
    // Saves and restores the 2D binding of the active texture unit only.
    KeepTextureBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous); }
    ~KeepTextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)); }
    KeepTextureBinding(const KeepTextureBinding&) = delete;
    KeepTextureBinding& operator=(const KeepTextureBinding&) = delete;

private:
    GLint previous = 0;
};

// Level data is RGBA8, four bytes per pixel in row order.
void writeLevel(GLint level, uint32_t levelWidth, uint32_t levelHeight, const uint8_t* pixels)
{
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, static_cast<GLsizei>(levelWidth),
                 static_cast<GLsizei>(levelHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}
} // namespace

TextureGL::~TextureGL()
{
    release();
}

void TextureGL::release()
{
    if (textureId && hasCurrentGLContext())
        glDeleteTextures(1, &textureId);
    textureId = 0;
}

bool TextureGL::init(const Size2& newSize, bool isDynamic, bool withMipmaps)
{
    Texture::init(newSize, isDynamic, withMipmaps);
    release();
    return createTexture(nullptr, toPixels(newSize.width), toPixels(newSize.height));
}

bool TextureGL::initFromData(const uint8_t* pixels, const Size2& newSize, bool isDynamic, bool withMipmaps)
{
    Texture::initFromData(pixels, newSize, isDynamic, withMipmaps);
    release();
    return createTexture(pixels, toPixels(newSize.width), toPixels(newSize.height));
}

bool TextureGL::upload(const uint8_t* pixels, const Size2& newSize)
{
    if (!Texture::upload(pixels, newSize))
        return false;
    // Draws gathered but not yet submitted must still see the old pixels.
    if (const auto& renderer = theEngine().getRenderer())
        renderer->flush();
    // A refill in place needs an existing texture of the same pixel size. Otherwise the old
    // texture is released and a new one is made.
    const uint32_t newWidth = toPixels(newSize.width);
    const uint32_t newHeight = toPixels(newSize.height);
    if (textureId && newWidth == width && newHeight == height)
    {
        const KeepTextureBinding keep;
        glBindTexture(GL_TEXTURE_2D, textureId);
        uploadPixels(pixels, width, height);
        return true;
    }
    release();
    return createTexture(pixels, newWidth, newHeight);
}

bool TextureGL::createTexture(const uint8_t* pixels, uint32_t newWidth, uint32_t newHeight)
{
    // A zero side is refused before a GL name is generated, so nothing is allocated on that path.
    if (newWidth == 0 || newHeight == 0)
    {
        log("Failed to create OpenGL texture");
        return false;
    }
    glGenTextures(1, &textureId);
    if (!textureId)
    {
        log("Failed to create OpenGL texture");
        return false;
    }
    deviceObjectRemade();
    const KeepTextureBinding keep;
    glBindTexture(GL_TEXTURE_2D, textureId);

    std::vector<uint8_t> blank;
    if (!pixels)
    {
        // Without pixels, a zeroed buffer of width times height times 4 bytes is uploaded, so
        // every level gets defined contents; 16 by 8 gives 512 bytes.
        blank.assign(static_cast<std::size_t>(newWidth) * newHeight * 4, 0);
        pixels = blank.data();
    }
    uploadPixels(pixels, newWidth, newHeight);
    if (!blank.empty())
        coverage.clear(); // a render target's pixels are drawn later
    // The size is stored only after a successful upload, so a refused create leaves the previous
    // values.
    width = newWidth;
    height = newHeight;
    return true;
}

void TextureGL::uploadPixels(const uint8_t* pixels, uint32_t levelWidth, uint32_t levelHeight)
{
    // Rows are read tightly packed from the caller's buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    writeLevel(0, levelWidth, levelHeight, pixels);
    coverLevel(0, levelWidth, levelHeight, pixels);
    mipLevels = 1;

    if (mipmaps)
        mipLevels = makeMipLevels(pixels, levelWidth, levelHeight,
                                  [this](uint32_t level, uint32_t w, uint32_t h, const uint8_t* levelPixels)
                                  {
                                      writeLevel(static_cast<GLint>(level), w, h, levelPixels);
                                      coverLevel(level, w, h, levelPixels);
                                  });
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Capping the maximum level at the last one written keeps the texture complete for mip
    // filtering. With mipmaps off, mipLevels is 1 and the cap is level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mipLevels - 1));
}
} // namespace tessel::video
