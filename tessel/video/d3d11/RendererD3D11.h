#pragma once

#include "tessel/video/Renderer.h"

#include "tessel/core/win/WindowsHeaders.h"

#include <d3d11.h>
#include <dxgi.h>
#include <wrl/client.h>

#include <array>

namespace tessel::video
{
template <typename T> using ComPtr = Microsoft::WRL::ComPtr<T>;

// The renderer on Direct3D 11, drawing into a swap chain on the engine's Win32 window. Fixed
// states: linear filtering with mips, clamped addressing, no culling, no depth, alpha blending of
// colour (source alpha, one minus source alpha) with the source's alpha written as it is.
class RendererD3D11 : public Renderer
{
public:
    // Presented frames the device may have queued before present waits.
    static constexpr UINT MAX_FRAMES_IN_FLIGHT = 2;

    RendererD3D11();
    ~RendererD3D11() override;

    void clear() override;
    void present() override;
    std::vector<Size2> getSupportedResolutions() const override;

    bool bindTexture(const std::shared_ptr<Texture>& texture, uint32_t layer) override;
    bool bindRenderTarget(const std::shared_ptr<RenderTarget>& renderTarget) override;
    bool bindShader(const std::shared_ptr<Shader>& shader) override;
    bool drawMesh(const std::shared_ptr<MeshBuffer>& meshBuffer, uint32_t indexCount,
                  DrawMode drawMode) override;

    // PNG of the back buffer, top row first.
    bool saveScreenshot(const std::string& filename) override;

    bool init(const Size2& newSize, bool isFullscreen) override;
    void setSize(const Size2& newSize) override;
    void setFullscreen(bool isFullscreen) override;

    ID3D11Device* getDevice() const { return device.Get(); }
    ID3D11DeviceContext* getContext() const { return context.Get(); }

protected:
    std::shared_ptr<Texture> newTexture() override;
    std::shared_ptr<Shader> newShader() override;
    std::shared_ptr<MeshBuffer> newMeshBuffer() override;
    std::shared_ptr<RenderTarget> newRenderTarget() override;

private:
    bool createDeviceAndSwapChain(HWND window);
    bool createBackBufferView();
    bool createFixedStates();
    void registerBuiltInShaders();
    void bindBackBuffer();
    void releaseDeviceObjects();
    // The display output that shows the window, or none.
    ComPtr<IDXGIOutput> getOutput() const;

    HWND window = nullptr;
    ComPtr<ID3D11Device> device;
    ComPtr<ID3D11DeviceContext> context;
    ComPtr<IDXGISwapChain> swapChain;
    ComPtr<IDXGIAdapter> adapter;
    ComPtr<ID3D11Texture2D> backBuffer;
    ComPtr<ID3D11RenderTargetView> renderTargetView;
    ComPtr<ID3D11SamplerState> samplerState;
    ComPtr<ID3D11RasterizerState> rasterizerState;
    ComPtr<ID3D11BlendState> blendState;
    ComPtr<ID3D11DepthStencilState> depthStencilState;
    std::array<ID3D11ShaderResourceView*, TEXTURE_UNIT_COUNT> resourceViews{};
    std::array<ID3D11SamplerState*, TEXTURE_UNIT_COUNT> samplerStates{};
};

// The Direct3D renderer the engine runs on, or none (resources reach their device through it).
RendererD3D11* currentRendererD3D11();
} // namespace tessel::video
