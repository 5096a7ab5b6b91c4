#pragma once

#include "tessel/video/Texture.h"
#include "tessel/video/d3d11/RendererD3D11.h"

namespace tessel::video
{
// A picture on the Direct3D 11 device with a full mip chain; levels below the first are
// resampled from the one before them when the texture has mipmaps.
class TextureD3D11 : public Texture
{
public:
    TextureD3D11() = default;

    bool init(const Size2& newSize, bool isDynamic, bool withMipmaps) override;
    bool initFromData(const uint8_t* pixels, const Size2& newSize, bool isDynamic, bool withMipmaps) override;
    bool upload(const uint8_t* pixels, const Size2& newSize) override;

    ID3D11Texture2D* getTexture() const { return texture.Get(); }
    ID3D11ShaderResourceView* getResourceView() const { return resourceView.Get(); }
    uint32_t getMipLevels() const { return mipLevels; }

    // Render targets need their texture bound as a colour target as well.
    bool initAsRenderTarget(const Size2& newSize);

private:
    bool createTexture(const uint8_t* pixels, uint32_t newWidth, uint32_t newHeight, UINT extraBindings = 0);
    void uploadPixels(const uint8_t* pixels, uint32_t levelWidth, uint32_t levelHeight);
    void release();

    ComPtr<ID3D11Texture2D> texture;
    ComPtr<ID3D11ShaderResourceView> resourceView;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 0;
};
} // namespace tessel::video
