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

class ShaderD3D11;

// The renderer on Direct3D 11, drawing into a swap chain on the engine's Win32 window. Fixed
// states: linear filtering with mips, clamped addressing, no culling, no depth, alpha blending of
// colour (source alpha, one minus source alpha) with the source's alpha written as it is. The
// device's state is set only where it changes, and consecutive sprite draws of the texture
// program with one texture go to the device as one batch (on devices of feature level 10 up).
class RendererD3D11 : public Renderer
{
public:
    // Presented frames the device may have queued before present waits.
    static constexpr UINT MAX_FRAMES_IN_FLIGHT = 2;

    RendererD3D11();
    ~RendererD3D11() override;

    std::vector<Size2> getSupportedResolutions() const override;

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

    bool hasDevice() const override { return true; }
    bool canSubmit(const MeshBuffer* meshBuffer, DrawMode drawMode) const override;
    bool hasDeviceProgram() const override { return activeShaderD3D11 != nullptr; }
    bool submitDraw(const MeshBuffer& meshBuffer, uint32_t indexCount, DrawMode drawMode) override;
    bool canSubmitBatches() const override { return batchVertexShader != nullptr; }
    const std::vector<uint8_t>& activeVertexConstants() const override;
    bool submitBatch(bool alone) override;
    // Nothing reaches the device here: the next draw sets what changed.
    void bindDeviceTexture(const Texture* texture, uint32_t layer) override;
    void useDeviceProgram(Shader* program) override;
    void bindDeviceRenderTarget(const RenderTarget* renderTarget) override;
    void clearDevice() override;
    void presentFrame() override;
    std::shared_ptr<Shader> makeBuiltInProgram(BuiltInProgram program, uint32_t attributes) override;

private:
    bool createDeviceAndSwapChain(HWND window);
    bool createBackBufferView();
    bool createFixedStates();
    bool createBatchResources();
    void bindBackBuffer();
    void releaseDeviceObjects();
    // The device state a draw needs, each part set only when it differs from what is set.
    void applyProgram(ID3D11VertexShader* vertexShader, ID3D11PixelShader* pixelShader,
                      ID3D11InputLayout* inputLayout, ID3D11Buffer* vertexConstants,
                      ID3D11Buffer* pixelConstants);
    void applyTextures();
    void applyGeometry(ID3D11Buffer* vertexBuffer, UINT stride, ID3D11Buffer* indexBuffer, DXGI_FORMAT format,
                       D3D11_PRIMITIVE_TOPOLOGY topology);
    // Render target changes unbind a texture that becomes the target.
    void forgetTextureState();

    // A dynamic buffer written front to back without waiting for the device, discarded when full.
    struct StreamBuffer
    {
        ComPtr<ID3D11Buffer> buffer;
        UINT capacity = 0; // bytes
        UINT used = 0;
    };
    bool createStreamBuffer(StreamBuffer& stream, UINT capacity, UINT binding);
    // Appends the bytes in whole elements; first is the element they start at.
    bool writeStream(StreamBuffer& stream, const void* bytes, UINT byteCount, UINT elementSize, UINT& first);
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
    // Held, so a texture remade while bound cannot leave a freed view to be set.
    std::array<ComPtr<ID3D11ShaderResourceView>, TEXTURE_UNIT_COUNT> resourceViews{};
    std::array<ID3D11SamplerState*, TEXTURE_UNIT_COUNT> samplerStates{};
    ShaderD3D11* activeShaderD3D11 = nullptr;

    // What the device has set now. The context holds a reference to everything bound, so no other
    // object can take a bound one's address.
    struct DeviceState
    {
        ID3D11VertexShader* vertexShader = nullptr;
        ID3D11PixelShader* pixelShader = nullptr;
        ID3D11InputLayout* inputLayout = nullptr;
        ID3D11Buffer* vertexConstants = nullptr;
        ID3D11Buffer* pixelConstants = nullptr;
        ID3D11Buffer* vertexBuffer = nullptr;
        UINT stride = 0;
        ID3D11Buffer* indexBuffer = nullptr;
        DXGI_FORMAT indexFormat = DXGI_FORMAT_UNKNOWN;
        D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
        bool texturesSet = false;
        bool matricesSet = false;
    };
    DeviceState deviceState;

    ComPtr<ID3D11VertexShader> batchVertexShader;
    ComPtr<ID3D11InputLayout> batchInputLayout;
    ComPtr<ID3D11Texture2D> batchMatrices;
    ComPtr<ID3D11ShaderResourceView> batchMatrixView;
    ComPtr<ID3D11Buffer> loneConstants; // the matrix of a batch of one, drawn by the texture program
    StreamBuffer batchVertices;
    StreamBuffer batchIndices;
};

// The Direct3D renderer the engine runs on, or none (resources reach their device through it).
RendererD3D11* currentRendererD3D11();
} // namespace tessel::video
