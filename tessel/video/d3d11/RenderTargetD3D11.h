#pragma once

#include "tessel/video/RenderTarget.h"
#include "tessel/video/d3d11/RendererD3D11.h"

namespace tessel::video
{
// An off-screen colour target: a texture bound both as a colour target and for sampling.
class RenderTargetD3D11 : public RenderTarget
{
public:
    RenderTargetD3D11() = default;

    bool init(const Size2& newSize, bool withDepthBuffer) override;

    ID3D11RenderTargetView* getRenderTargetView() const { return renderTargetView.Get(); }

private:
    ComPtr<ID3D11RenderTargetView> renderTargetView;
};
} // namespace tessel::video
