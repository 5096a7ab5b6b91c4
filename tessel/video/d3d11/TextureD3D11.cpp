/*
 * Builds and refills Direct3D 11 textures in RGBA8 format with a mip chain. Each init path updates
 * the Texture base, drops the old device objects, then calls createTexture. createTexture makes
 * the texture, fills level 0 (with zeros when no pixels are given) and, with mipmaps, the smaller
 * levels through uploadPixels. Only after that does it make the shader resource view over the
 * filled levels. upload flushes the current renderer's gathered draws, then refills in place when
 * the size is unchanged or rebuilds otherwise. Every device call goes through
 * currentRendererD3D11(), so with no current renderer creation fails and pixel copies are skipped.
 */
#include "tessel/video/d3d11/TextureD3D11.h"

#include "tessel/core/Log.h"

#include <utility>
#include <vector>

namespace tessel::video
{
namespace
{
// Truncates a float extent to whole pixels, so 100.7 becomes 100; zero, negative and NaN all give
// 0, since NaN fails the comparison.
uint32_t toPixels(float extent)
{
    return extent > 0.0F ? static_cast<uint32_t>(extent) : 0;
}
} // namespace

// The view goes before the texture it refers to; upload reads an empty texture as "nothing made
// yet".
void TextureD3D11::release()
{
    resourceView.Reset();
    texture.Reset();
}

bool TextureD3D11::init(const Size2& newSize, bool isDynamic, bool withMipmaps)
{
    // The base is updated before the old device objects are dropped, and the new texture is then
    // made blank.
    Texture::init(newSize, isDynamic, withMipmaps);
    release();
    // With null pixels createTexture fills zeros, so a fresh texture samples as transparent black.
    return createTexture(nullptr, toPixels(newSize.width), toPixels(newSize.height));
}

bool TextureD3D11::initFromData(const uint8_t* pixels, const Size2& newSize, bool isDynamic, bool withMipmaps)
{
    Texture::initFromData(pixels, newSize, isDynamic, withMipmaps);
    release();
    return createTexture(pixels, toPixels(newSize.width), toPixels(newSize.height));
}

bool TextureD3D11::initAsRenderTarget(const Size2& newSize)
{
    // Passes isDynamic false and withMipmaps true to the base, whatever the caller wants.
    Texture::init(newSize, false, true);
    release();
    // The render-target binding is added on top of the shader-resource one, so the same texture
    // can be drawn into and then sampled.
    return createTexture(nullptr, toPixels(newSize.width), toPixels(newSize.height),
                         D3D11_BIND_RENDER_TARGET);
}

bool TextureD3D11::upload(const uint8_t* pixels, const Size2& newSize)
{
    // When the base refuses, the device texture is left untouched.
    if (!Texture::upload(pixels, newSize))
        return false;
    // Draws gathered but not yet submitted must still see the old pixels.
    if (RendererD3D11* renderer = currentRendererD3D11())
        renderer->flush();
    const uint32_t newWidth = toPixels(newSize.width);
    const uint32_t newHeight = toPixels(newSize.height);
    // Same size and an existing texture means an in-place refill that keeps the view; for example
    // 64x64 to 64x64 refills, while 64x64 to 64x32 rebuilds.
    if (texture && newWidth == width && newHeight == height)
    {
        uploadPixels(pixels, width, height);
        return true;
    }
    // A size change needs a new texture and view, and width and height change only if
    // createTexture succeeds.
    release();
    return createTexture(pixels, newWidth, newHeight);
}

bool TextureD3D11::createTexture(const uint8_t* pixels, uint32_t newWidth, uint32_t newHeight,
                                 UINT extraBindings)
{
    // With no current renderer, device stays null and the check below reports failure before any
    // device call.
    RendererD3D11* renderer = currentRendererD3D11();
    ID3D11Device* device = renderer ? renderer->getDevice() : nullptr;
    D3D11_TEXTURE2D_DESC description{};
    description.Width = newWidth;
    description.Height = newHeight;
    description.MipLevels = 0; // the full chain
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    description.SampleDesc = {1, 0};
    // Dynamic textures are refilled level by level, which Direct3D allows only for default usage;
    // so every texture is made the same way.
    description.Usage = D3D11_USAGE_DEFAULT;
    // extraBindings is OR'd in, for example D3D11_BIND_RENDER_TARGET from initAsRenderTarget.
    description.BindFlags = D3D11_BIND_SHADER_RESOURCE | extraBindings;
    // Zero width or height is refused before the device is asked; on any failure width and height
    // keep their previous values.
    if (!device || newWidth == 0 || newHeight == 0 ||
        FAILED(device->CreateTexture2D(&description, nullptr, texture.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 texture");
        return false;
    }
    // Called once the new texture exists and before any pixels go into it.
    deviceObjectRemade();
    std::vector<uint8_t> blank;
    if (!pixels)
    {
        // width*height*4 zero bytes, for example 256x128 gives 131072; the size_t cast keeps the
        // product out of 32-bit arithmetic.
        blank.assign(static_cast<std::size_t>(newWidth) * newHeight * 4, 0);
        pixels = blank.data();
    }
    // Fills level 0 and, with mipmaps, each smaller level, and sets mipLevels, which the view
    // below reads.
    uploadPixels(pixels, newWidth, newHeight);
    if (!blank.empty())
        coverage.clear(); // a render target's pixels are drawn later

    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    view.Texture2D.MostDetailedMip = 0;
    // The view covers only the levels uploadPixels filled (1 without mipmaps), not every level the
    // texture was made with.
    view.Texture2D.MipLevels = mipLevels;
    if (FAILED(device->CreateShaderResourceView(texture.Get(), &view, resourceView.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 shader resource view");
        return false;
    }
    // Width and height are recorded only after both the texture and the view exist.
    width = newWidth;
    height = newHeight;
    return true;
}

void TextureD3D11::uploadPixels(const uint8_t* pixels, uint32_t levelWidth, uint32_t levelHeight)
{
    // Each row pitch is levelWidth*4 bytes, so the pixels must be tightly packed RGBA8 rows.
    RendererD3D11* renderer = currentRendererD3D11();
    ID3D11DeviceContext* context = renderer ? renderer->getContext() : nullptr;
    // With no context or texture nothing is copied and mipLevels keeps its old value.
    if (!context || !texture)
        return;
    context->UpdateSubresource(texture.Get(), 0, nullptr, pixels, levelWidth * 4, 0);
    coverLevel(0, levelWidth, levelHeight, pixels);
    // Set to 1 before the mipmaps check, so a texture without mipmaps exposes exactly one level.
    mipLevels = 1;
    if (!mipmaps)
        return;
    mipLevels =
        makeMipLevels(pixels, levelWidth, levelHeight,
                      [&](uint32_t level, uint32_t w, uint32_t h, const uint8_t* levelPixels)
                      {
                          // The subresource index equals the mip level because the texture has a
                          // single array slice.
                          context->UpdateSubresource(texture.Get(), level, nullptr, levelPixels, w * 4, 0);
                          coverLevel(level, w, h, levelPixels);
                      });
}
} // namespace tessel::video
