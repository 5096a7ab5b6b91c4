/*
 * Builds an off-screen target from a texture made by TextureD3D11::initAsRenderTarget and an 8-bit
 * RGBA view of its level 0. The renderer can then draw into that texture and later sample it.
 */
#include "tessel/video/d3d11/RenderTargetD3D11.h"

#include "tessel/video/d3d11/TextureD3D11.h"

namespace tessel::video
{
bool RenderTargetD3D11::init(const Size2& newSize, bool withDepthBuffer)
{
    RenderTarget::init(newSize, withDepthBuffer);
    // The old view is dropped even if what follows fails.
    renderTargetView.Reset();
    auto targetTexture = std::make_shared<TextureD3D11>();
    if (!targetTexture->initAsRenderTarget(newSize))
        return false;
    texture = targetTexture;
    RendererD3D11* renderer = currentRendererD3D11();
    D3D11_RENDER_TARGET_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    view.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    view.Texture2D.MipSlice = 0;
    return renderer && renderer->getDevice() &&
           SUCCEEDED(renderer->getDevice()->CreateRenderTargetView(targetTexture->getTexture(), &view,
                                                                   renderTargetView.GetAddressOf()));
}
} // namespace tessel::video
