/*
 * Implements the renderer on Direct3D 11 for a Windows window. init makes the device, the swap
 * chain, the back-buffer view and the rasterizer, blend, depth and sampler states, which are set
 * only once. It then registers the built-in programs and, on feature level 10 devices and above,
 * makes the resources for gathered draws. Single draws go through submitDraw with the active
 * ShaderD3D11 and a MeshBufferD3D11. Gathered draws go through submitBatch, which streams vertices
 * and indices into shared dynamic buffers and per-draw matrices into a texture. DeviceState caches
 * every binding, so the apply methods call the context only when something changes.
 */
#include "tessel/video/d3d11/RendererD3D11.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/shaders/ColorPS.hlsl.h"
#include "tessel/shaders/ColorVS.hlsl.h"
#include "tessel/shaders/TextureBatchVS.hlsl.h"
#include "tessel/shaders/TexturePS.hlsl.h"
#include "tessel/shaders/TextureVS.hlsl.h"
#include "tessel/video/DrawBatch.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/RendererDriver.h"
#include "tessel/video/d3d11/MeshBufferD3D11.h"
#include "tessel/video/d3d11/RenderTargetD3D11.h"
#include "tessel/video/d3d11/ShaderD3D11.h"
#include "tessel/video/d3d11/TextureD3D11.h"
#include "tessel/window/win/WindowWin.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace tessel::video
{
namespace
{
// Room for two of the largest batches, so a batch rarely has to discard the buffer and never
// waits for the one before it.
constexpr UINT BATCH_VERTEX_BYTES =
    2 * DrawBatch::MAX_DRAWS * MeshBuffer::MAX_COPIED_VERTICES * sizeof(BatchVertex);
// Batch indices are 16-bit, matching the R16 format that submitBatch binds.
constexpr UINT BATCH_INDEX_BYTES =
    2 * DrawBatch::MAX_DRAWS * MeshBuffer::MAX_COPIED_INDICES * sizeof(uint16_t);
// The batch program's matrices: one texel per column.
constexpr UINT BATCH_MATRIX_TEXELS = DrawBatch::MAX_DRAWS * 4;

// Truncates a float extent to whole pixels: 800.7 gives 800, and zero, negative or NaN extents
// give 0.
UINT toPixels(float extent)
{
    return extent > 0.0F ? static_cast<UINT>(extent) : 0;
}

// Returns false, leaving topology as it was, for a mode outside the five known ones; canSubmit
// relies on that to refuse such draws.
bool topologyFor(DrawMode mode, D3D11_PRIMITIVE_TOPOLOGY& topology)
{
    switch (mode)
    {
    case DrawMode::POINT_LIST:
        topology = D3D11_PRIMITIVE_TOPOLOGY_POINTLIST;
        return true;
    case DrawMode::LINE_LIST:
        topology = D3D11_PRIMITIVE_TOPOLOGY_LINELIST;
        return true;
    case DrawMode::LINE_STRIP:
        topology = D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP;
        return true;
    case DrawMode::TRIANGLE_LIST:
        topology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
        return true;
    case DrawMode::TRIANGLE_STRIP:
        topology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP;
        return true;
    }
    return false;
}

// The pixel program is taken as an array reference so that its byte count comes from the type; the
// vertex program's byte count is passed in.
template <std::size_t N>
std::shared_ptr<Shader> makeProgram(Renderer& renderer, const uint8_t (&pixel)[N], const uint8_t* vertex,
                                    std::size_t vertexSize, uint32_t attributes)
{
    return renderer.loadShaderFromMemory(pixel, static_cast<uint32_t>(N), vertex,
                                         static_cast<uint32_t>(vertexSize), attributes);
}

// Replaces a dynamic resource's first bytes, discarding the rest: the device keeps the old
// contents for the draws that still read them.
bool writeDiscarding(ID3D11DeviceContext* context, ID3D11Resource* resource, const void* bytes,
                     std::size_t byteCount)
{
    // A null resource or a failed map returns false without copying; byteCount must not exceed the
    // resource's size.
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (!resource || FAILED(context->Map(resource, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
        return false;
    std::memcpy(mapped.pData, bytes, byteCount);
    context->Unmap(resource, 0);
    return true;
}
} // namespace

// Null when the engine's renderer is not a RendererD3D11 or there is none; buffers and targets
// reach the device through this.
RendererD3D11* currentRendererD3D11()
{
    return dynamic_cast<RendererD3D11*>(theEngine().getRenderer().get());
}

std::shared_ptr<Renderer> makeRendererD3D11()
{
    return std::make_shared<RendererD3D11>();
}

RendererD3D11::RendererD3D11()
{
    // Records the driver number that getDriver reports.
    driver = DRIVER_D3D11;
}

RendererD3D11::~RendererD3D11()
{
    // Bindings and the texture program are let go of before the device objects below are released.
    activeTextures = {};
    activeShader.reset();
    activeShaderD3D11 = nullptr;
    activeRenderTarget.reset();
    textureProgram.reset();
    // DXGI refuses to release a swap chain that is still full screen.
    if (swapChain)
        swapChain->SetFullscreenState(FALSE, nullptr);
    releaseDeviceObjects();
}

// Releases what init makes, also so that a second init starts from nothing; the device and context
// are not reset here but are replaced when the device is made again.
void RendererD3D11::releaseDeviceObjects()
{
    batch.clear();
    batchVertices = {};
    batchIndices = {};
    loneConstants.Reset();
    batchMatrixView.Reset();
    batchMatrices.Reset();
    batchInputLayout.Reset();
    batchVertexShader.Reset();
    deviceState = {};
    depthStencilState.Reset();
    blendState.Reset();
    rasterizerState.Reset();
    samplerState.Reset();
    renderTargetView.Reset();
    backBuffer.Reset();
    swapChain.Reset();
    adapter.Reset();
    resourceViews = {};
    samplerStates = {};
}

// Each factory makes the D3D11 kind of texture, program, mesh buffer or target that this file's
// casts expect.
std::shared_ptr<Texture> RendererD3D11::newTexture()
{
    return std::make_shared<TextureD3D11>();
}

std::shared_ptr<Shader> RendererD3D11::newShader()
{
    return std::make_shared<ShaderD3D11>();
}

std::shared_ptr<MeshBuffer> RendererD3D11::newMeshBuffer()
{
    return std::make_shared<MeshBufferD3D11>();
}

std::shared_ptr<RenderTarget> RendererD3D11::newRenderTarget()
{
    return std::make_shared<RenderTargetD3D11>();
}

bool RendererD3D11::createDeviceAndSwapChain(HWND nativeWindow)
{
    // Uses the default adapter, the hardware driver, no creation flags and the default list of
    // feature levels.
    if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                 device.ReleaseAndGetAddressOf(), nullptr, context.ReleaseAndGetAddressOf())))
    {
        log("Failed to create the D3D11 device");
        return false;
    }
    ComPtr<IDXGIDevice> dxgiDevice;
    ComPtr<IDXGIFactory> factory;
    // The adapter is kept for getOutput to enumerate its outputs; the factory is needed only to
    // make the swap chain.
    if (FAILED(device.As(&dxgiDevice)) ||
        FAILED(dxgiDevice->GetParent(IID_PPV_ARGS(adapter.GetAddressOf()))) ||
        FAILED(adapter->GetParent(IID_PPV_ARGS(factory.GetAddressOf()))))
    {
        log("Failed to get the DXGI factory");
        return false;
    }
    // Present waits rather than let the device fall more than two frames behind the game.
    ComPtr<IDXGIDevice1> latencyControl;
    // A failure here is only logged, and the device is still used.
    if (FAILED(device.As(&latencyControl)) ||
        FAILED(latencyControl->SetMaximumFrameLatency(MAX_FRAMES_IN_FLIGHT)))
        log("Failed to limit the frames in flight");

    DXGI_SWAP_CHAIN_DESC description{};
    // The size recorded by Renderer::init, truncated to whole pixels.
    description.BufferDesc.Width = toPixels(size.width);
    description.BufferDesc.Height = toPixels(size.height);
    // Full screen asks for 60 Hz; windowed leaves the rate at 0 for DXGI to choose.
    description.BufferDesc.RefreshRate = {fullscreen ? 60U : 0U, 1U};
    description.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    description.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE;
    description.BufferDesc.Scaling = DXGI_MODE_SCALING_STRETCHED;
    description.SampleDesc = {1, 0};
    description.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    description.BufferCount = 1;
    description.OutputWindow = nativeWindow;
    description.Windowed = fullscreen ? FALSE : TRUE;
    description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    // Mode switching lets a full-screen swap chain change the display mode; setSize passes the
    // same flag when it resizes.
    description.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    if (FAILED(factory->CreateSwapChain(device.Get(), &description, swapChain.ReleaseAndGetAddressOf())))
    {
        log("Failed to create the D3D11 swap chain");
        return false;
    }
    // Alt+Enter is the window's to handle, not DXGI's.
    factory->MakeWindowAssociation(nativeWindow, DXGI_MWA_NO_ALT_ENTER);
    return true;
}

bool RendererD3D11::createBackBufferView()
{
    // The back buffer is kept so saveScreenshot can copy from it.
    if (FAILED(swapChain->GetBuffer(0, IID_PPV_ARGS(backBuffer.ReleaseAndGetAddressOf()))))
    {
        log("Failed to retrieve D3D11 backbuffer");
        return false;
    }
    if (FAILED(device->CreateRenderTargetView(backBuffer.Get(), nullptr,
                                              renderTargetView.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 render target view");
        return false;
    }
    return true;
}

// Makes the four states that init sets once for the whole run.
bool RendererD3D11::createFixedStates()
{
    D3D11_SAMPLER_DESC sampler{};
    sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    sampler.AddressU = D3D11_TEXTURE_ADDRESS_CLAMP;
    sampler.AddressV = D3D11_TEXTURE_ADDRESS_CLAMP;
    sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    sampler.MaxAnisotropy = 1;
    sampler.ComparisonFunc = D3D11_COMPARISON_NEVER;
    // Linear filtering across mip levels, clamped at the edges; a MaxLOD of FLT_MAX leaves every
    // mip level usable.
    sampler.MaxLOD = FLT_MAX;
    if (FAILED(device->CreateSamplerState(&sampler, samplerState.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 sampler state");
        return false;
    }

    D3D11_RASTERIZER_DESC rasterizer{};
    rasterizer.FillMode = D3D11_FILL_SOLID;
    // No culling, so triangles of either winding draw; depth clipping is off.
    rasterizer.CullMode = D3D11_CULL_NONE;
    rasterizer.DepthClipEnable = FALSE;
    rasterizer.AntialiasedLineEnable = TRUE;
    if (FAILED(device->CreateRasterizerState(&rasterizer, rasterizerState.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 rasterizer state");
        return false;
    }

    D3D11_BLEND_DESC blend{};
    D3D11_RENDER_TARGET_BLEND_DESC& target = blend.RenderTarget[0];
    // Colour is blended by source alpha over what is already there: at alpha 0.25 the result is
    // 0.25 of the source plus 0.75 of the target, and the target's alpha becomes the source's.
    target.BlendEnable = TRUE;
    target.SrcBlend = D3D11_BLEND_SRC_ALPHA;
    target.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    target.BlendOp = D3D11_BLEND_OP_ADD;
    target.SrcBlendAlpha = D3D11_BLEND_ONE;
    target.DestBlendAlpha = D3D11_BLEND_ZERO;
    target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    if (FAILED(device->CreateBlendState(&blend, blendState.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 blend state");
        return false;
    }

    const D3D11_DEPTH_STENCIL_DESC depthStencil{}; // no depth test, no depth writes, no stencil
    if (FAILED(device->CreateDepthStencilState(&depthStencil, depthStencilState.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 depth stencil state");
        return false;
    }
    return true;
}

// Any program other than TEXTURE gets the colour pair.
std::shared_ptr<Shader> RendererD3D11::makeBuiltInProgram(BuiltInProgram program, uint32_t attributes)
{
    if (program == BuiltInProgram::TEXTURE)
        return makeProgram(*this, shaders::TexturePS_HLSL, shaders::TextureVS_HLSL,
                           sizeof(shaders::TextureVS_HLSL), attributes);
    return makeProgram(*this, shaders::ColorPS_HLSL, shaders::ColorVS_HLSL, sizeof(shaders::ColorVS_HLSL),
                       attributes);
}

// The stream is reset first, so on failure its capacity stays 0 and writeStream refuses every
// write.
bool RendererD3D11::createStreamBuffer(StreamBuffer& stream, UINT capacity, UINT binding)
{
    D3D11_BUFFER_DESC description{};
    description.ByteWidth = capacity;
    description.Usage = D3D11_USAGE_DYNAMIC;
    description.BindFlags = binding;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    stream = {};
    if (FAILED(device->CreateBuffer(&description, nullptr, stream.buffer.GetAddressOf())))
        return false;
    stream.capacity = capacity;
    return true;
}

bool RendererD3D11::writeStream(StreamBuffer& stream, const void* bytes, UINT byteCount, UINT elementSize,
                                UINT& first)
{
    // A write larger than the whole buffer can never fit and is refused.
    if (!stream.buffer || byteCount > stream.capacity)
        return false;
    // Rounds the write position up to a whole element so that first can count elements: with 100
    // bytes used and 24-byte vertices, start is 120 and first is 5.
    UINT start = (stream.used + elementSize - 1) / elementSize * elementSize;
    // Bytes behind the last write may still be read by the device: fresh bytes go after them, and
    // only a full buffer is discarded (the device keeps the old one for the draws that need it).
    D3D11_MAP mode = D3D11_MAP_WRITE_NO_OVERWRITE;
    // When the remaining space cannot hold the bytes, writing starts again at 0 on a discarded
    // buffer.
    if (start + byteCount > stream.capacity)
    {
        start = 0;
        mode = D3D11_MAP_WRITE_DISCARD;
    }
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(context->Map(stream.buffer.Get(), 0, mode, 0, &mapped)))
        return false;
    std::memcpy(static_cast<uint8_t*>(mapped.pData) + start, bytes, byteCount);
    context->Unmap(stream.buffer.Get(), 0);
    // used marks the end of this write, where the next write starts.
    stream.used = start + byteCount;
    first = start / elementSize;
    return true;
}

bool RendererD3D11::createBatchResources()
{
    // Vertex stages of level 9 devices cannot read textures: there every draw goes on its own.
    if (device->GetFeatureLevel() < D3D_FEATURE_LEVEL_10_0)
        return true;
    // The input layout of BatchVertex, with offsets taken from the struct: position, 8-bit RGBA
    // colour, texture coordinate, and the draw's matrix index as a float.
    static const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, offsetof(BatchVertex, position),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, offsetof(BatchVertex, color), D3D11_INPUT_PER_VERTEX_DATA,
         0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(BatchVertex, texCoord),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"BLENDINDICES", 0, DXGI_FORMAT_R32_FLOAT, 0, offsetof(BatchVertex, matrixIndex),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    // A single row of RGBA float texels, four per draw, so draw k's matrix lies in texels 4k to 4k
    // + 3.
    D3D11_TEXTURE2D_DESC matrices{};
    matrices.Width = BATCH_MATRIX_TEXELS;
    matrices.Height = 1;
    matrices.MipLevels = 1;
    matrices.ArraySize = 1;
    matrices.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
    matrices.SampleDesc = {1, 0};
    matrices.Usage = D3D11_USAGE_DYNAMIC;
    matrices.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    matrices.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    // Holds one matrix, for a batch submitted alone.
    D3D11_BUFFER_DESC constants{};
    constants.ByteWidth = sizeof(Matrix4);
    constants.Usage = D3D11_USAGE_DYNAMIC;
    constants.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    constants.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    // The shader, layout, matrix texture and its view, lone constants and both stream buffers are
    // made in that order, and the first failure stops the rest.
    const auto& code = shaders::TextureBatchVS_HLSL;
    if (FAILED(device->CreateVertexShader(code, sizeof(code), nullptr, batchVertexShader.GetAddressOf())) ||
        FAILED(device->CreateInputLayout(layout, static_cast<UINT>(std::size(layout)), code, sizeof(code),
                                         batchInputLayout.GetAddressOf())) ||
        FAILED(device->CreateTexture2D(&matrices, nullptr, batchMatrices.GetAddressOf())) ||
        FAILED(
            device->CreateShaderResourceView(batchMatrices.Get(), nullptr, batchMatrixView.GetAddressOf())) ||
        FAILED(device->CreateBuffer(&constants, nullptr, loneConstants.GetAddressOf())) ||
        !createStreamBuffer(batchVertices, BATCH_VERTEX_BYTES, D3D11_BIND_VERTEX_BUFFER) ||
        !createStreamBuffer(batchIndices, BATCH_INDEX_BYTES, D3D11_BIND_INDEX_BUFFER))
    {
        log("Failed to create the D3D11 batch resources: every draw goes on its own");
        // Only the batch vertex shader is reset; whatever was made before the failure stays until
        // releaseDeviceObjects.
        batchVertexShader.Reset();
        return false;
    }
    return true;
}

// Points the output and the viewport back at the swap chain's buffer, with no depth buffer.
void RendererD3D11::bindBackBuffer()
{
    const D3D11_VIEWPORT viewport{
        0.0F, 0.0F, static_cast<float>(toPixels(size.width)), static_cast<float>(toPixels(size.height)),
        0.0F, 1.0F};
    context->RSSetViewports(1, &viewport);
    ID3D11RenderTargetView* views[] = {renderTargetView.Get()};
    context->OMSetRenderTargets(1, views, nullptr);
    // Direct3D 11 unbinds a shader input that gets bound as an output, so the cached textures are
    // marked stale for applyTextures to bind again.
    forgetTextureState();
}

void RendererD3D11::forgetTextureState()
{
    deviceState.texturesSet = false;
}

// Order matters here: the window's handle comes first, the fixed states need the device, programs
// are registered after the device is made, and setSize runs last to size the buffers and bind the
// back buffer.
bool RendererD3D11::init(const Size2& newSize, bool isFullscreen)
{
    Renderer::init(newSize, isFullscreen);
    // Drops what an earlier init made.
    releaseDeviceObjects();
    const auto windowWin = std::dynamic_pointer_cast<WindowWin>(theEngine().getWindow());
    // Only a WindowWin gives a native handle; any other window makes init fail.
    window = windowWin ? windowWin->getNativeWindow() : nullptr;
    if (!window)
    {
        log("Failed to create the D3D11 device");
        return false;
    }
    if (!createDeviceAndSwapChain(window) || !createBackBufferView() || !createFixedStates())
        return false;
    // The fixed states never change, so they are set once.
    context->RSSetState(rasterizerState.Get());
    context->OMSetBlendState(blendState.Get(), nullptr, 0xFFFFFFFF);
    context->OMSetDepthStencilState(depthStencilState.Get(), 0);
    registerBuiltInPrograms();
    // Its result is ignored, because the renderer still starts without batch resources.
    createBatchResources();
    forgetBindings();
    bindBackBuffer();
    // Called with the size it already holds, it resizes the swap chain's buffers to that size and
    // binds the back buffer.
    setSize(size);
    return true;
}

void RendererD3D11::setSize(const Size2& newSize)
{
    flush(); // into the old buffers
    Renderer::setSize(newSize);
    // Before init, only the base class records the size.
    if (!swapChain)
        return;
    // The views of the old buffers must go before the swap chain may resize them.
    context->OMSetRenderTargets(0, nullptr, nullptr);
    renderTargetView.Reset();
    backBuffer.Reset();
    // A buffer count of 0 and DXGI_FORMAT_UNKNOWN keep the buffers' existing count and format.
    swapChain->ResizeBuffers(0, toPixels(size.width), toPixels(size.height), DXGI_FORMAT_UNKNOWN,
                             DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH);
    // If the new view fails, the back buffer is left unbound.
    if (!createBackBufferView())
        return;
    bindBackBuffer();
}

ComPtr<IDXGIOutput> RendererD3D11::getOutput() const
{
    // Finds the monitor the window is on; MONITOR_DEFAULTTONULL gives none when the window is on
    // no monitor.
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    if (!monitor)
    {
        log("Window is not on any monitor");
        return nullptr;
    }
    ComPtr<IDXGIOutput> output;
    // Walks the adapter's outputs until DXGI reports no more, returning the one that shows that
    // monitor.
    for (UINT i = 0;
         adapter && adapter->EnumOutputs(i, output.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++i)
    {
        DXGI_OUTPUT_DESC description{};
        if (output && SUCCEEDED(output->GetDesc(&description)) && description.Monitor == monitor)
            return output;
    }
    return nullptr;
}

// Resolutions come from the RGBA8 modes of the window's output; the list is empty when the output
// or its modes cannot be found.
std::vector<Size2> RendererD3D11::getSupportedResolutions() const
{
    std::vector<Size2> resolutions;
    const ComPtr<IDXGIOutput> output = getOutput();
    if (!output)
        return resolutions;
    UINT count = 0;
    // The first call asks only for the count; the second fills the list.
    if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr)))
    {
        log("Failed to get display mode list");
        return resolutions;
    }
    std::vector<DXGI_MODE_DESC> modes(count);
    if (count > 0 && FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes.data())))
        return resolutions;
    // The second call may report fewer modes, so the list is cut to that count.
    modes.resize(count);
    // A size offered at several refresh rates is listed once for each of them.
    for (const DXGI_MODE_DESC& mode : modes)
        resolutions.emplace_back(static_cast<float>(mode.Width), static_cast<float>(mode.Height));
    return resolutions;
}

void RendererD3D11::setFullscreen(bool isFullscreen)
{
    // The base records the wish even before a swap chain exists.
    Renderer::setFullscreen(isFullscreen);
    if (!swapChain)
        return;
    BOOL current = FALSE;
    // Nothing is done when the swap chain is already in the wanted state.
    if (SUCCEEDED(swapChain->GetFullscreenState(&current, nullptr)) && (current != FALSE) == isFullscreen)
        return;
    if (!isFullscreen)
    {
        swapChain->SetFullscreenState(FALSE, nullptr);
        return;
    }
    const ComPtr<IDXGIOutput> output = getOutput();
    DXGI_OUTPUT_DESC description{};
    if (!output || FAILED(output->GetDesc(&description)))
        return;
    // The monitor's current desktop mode is the mode to switch to, so full screen keeps the
    // desktop's resolution and rate.
    MONITORINFOEXW monitorInfo{};
    monitorInfo.cbSize = sizeof(monitorInfo);
    DEVMODEW displayMode{};
    displayMode.dmSize = sizeof(displayMode);
    if (!GetMonitorInfoW(description.Monitor, &monitorInfo) ||
        !EnumDisplaySettingsW(monitorInfo.szDevice, ENUM_CURRENT_SETTINGS, &displayMode))
        return;
    DXGI_MODE_DESC wanted{};
    wanted.Width = displayMode.dmPelsWidth;
    wanted.Height = displayMode.dmPelsHeight;
    // A frequency of 0 or 1 means the display's default rate.
    const bool defaultRate = displayMode.dmDisplayFrequency <= 1;
    // A rate of 144 becomes 144/1, while a default rate becomes 0/0, which leaves the choice to
    // DXGI.
    wanted.RefreshRate = {defaultRate ? 0U : displayMode.dmDisplayFrequency, defaultRate ? 0U : 1U};
    wanted.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    DXGI_MODE_DESC closest{};
    // DXGI picks the supported mode nearest the desktop's, and the buffers are resized to it
    // before the switch.
    if (FAILED(output->FindClosestMatchingMode(&wanted, &closest, device.Get())))
        return;
    setSize(Size2(static_cast<float>(closest.Width), static_cast<float>(closest.Height)));
    swapChain->SetFullscreenState(TRUE, output.Get());
}

void RendererD3D11::clearDevice()
{
    if (!context)
        return;
    // Byte channels are scaled to 0..1, so 255 gives 1.0 and 128 about 0.502.
    const float colour[4] = {clearColor.r / 255.0F, clearColor.g / 255.0F, clearColor.b / 255.0F,
                             clearColor.a / 255.0F};
    const auto* target = dynamic_cast<const RenderTargetD3D11*>(activeRenderTarget.get());
    // Clears the active D3D11 target if there is one, and the back buffer otherwise.
    ID3D11RenderTargetView* view = target ? target->getRenderTargetView() : renderTargetView.Get();
    if (view)
        context->ClearRenderTargetView(view, colour);
}

void RendererD3D11::presentFrame()
{
    // A sync interval of 1 waits for the display's vertical blank; 0 presents at once.
    if (swapChain)
        swapChain->Present(waitsForVsync() ? 1 : 0, 0);
}

void RendererD3D11::bindDeviceTexture(const Texture* texture, uint32_t layer)
{
    const auto* textureD3D11 = dynamic_cast<const TextureD3D11*>(texture);
    // layer must be below TEXTURE_UNIT_COUNT; a texture of another kind, or none, empties the
    // slot's view and sampler.
    resourceViews[layer] = textureD3D11 ? textureD3D11->getResourceView() : nullptr;
    samplerStates[layer] = textureD3D11 ? samplerState.Get() : nullptr;
    // Every slot is sent again at the next applyTextures.
    deviceState.texturesSet = false;
}

// A program of another kind leaves no active D3D11 program, and submitDraw and
// activeVertexConstants dereference it, so a D3D11 program must be in use before either is called.
void RendererD3D11::useDeviceProgram(Shader* program)
{
    // The device gets the program at the next draw that is not gathered.
    activeShaderD3D11 = dynamic_cast<ShaderD3D11*>(program);
}

void RendererD3D11::bindDeviceRenderTarget(const RenderTarget* renderTarget)
{
    if (!context)
        return;
    const auto* target = dynamic_cast<const RenderTargetD3D11*>(renderTarget);
    if (!target)
    {
        // An empty target draws into the back buffer again.
        bindBackBuffer();
        return;
    }
    // A target's viewport matches the target's own size rather than the window's.
    const D3D11_VIEWPORT viewport{0.0F,
                                  0.0F,
                                  static_cast<float>(toPixels(target->getSize().width)),
                                  static_cast<float>(toPixels(target->getSize().height)),
                                  0.0F,
                                  1.0F};
    context->RSSetViewports(1, &viewport);
    ID3D11RenderTargetView* views[] = {target->getRenderTargetView()};
    context->OMSetRenderTargets(1, views, nullptr);
    forgetTextureState();
}

bool RendererD3D11::canSubmit(const MeshBuffer* meshBuffer, DrawMode drawMode) const
{
    D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
    // submitDraw casts without checking, so it relies on this call to refuse other mesh kinds and
    // unknown modes.
    return context && dynamic_cast<const MeshBufferD3D11*>(meshBuffer) && topologyFor(drawMode, topology);
}

bool RendererD3D11::submitDraw(const MeshBuffer& meshBuffer, uint32_t indexCount, DrawMode drawMode)
{
    const auto& mesh = static_cast<const MeshBufferD3D11&>(meshBuffer);
    D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
    topologyFor(drawMode, topology);
    // A count recorded by a refused upload may exceed what the buffer really holds.
    const uint32_t held = mesh.getIndexSize() ? mesh.getIndexBufferSize() / mesh.getIndexSize() : 0;
    ShaderD3D11& shader = *activeShaderD3D11;
    // Constants are uploaded before the program is bound, and a failed upload draws nothing.
    if (!shader.uploadConstants(context.Get()))
        return false;
    applyProgram(shader.getVertexShader(), shader.getPixelShader(), shader.getInputLayout(),
                 shader.getVertexShaderConstantBuffer(), shader.getPixelShaderConstantBuffer());
    applyTextures();
    applyGeometry(mesh.getVertexBuffer(), mesh.getVertexSize(), mesh.getIndexBuffer(), mesh.getIndexFormat(),
                  topology);
    // Draws at most what the buffer holds: a 12-byte buffer of 2-byte indices holds 6, so a count
    // of 9 draws 6, and an index size of 0 draws nothing.
    context->DrawIndexed(std::min(indexCount, held), 0, 0);
    return true;
}

void RendererD3D11::applyProgram(ID3D11VertexShader* vertexShader, ID3D11PixelShader* pixelShader,
                                 ID3D11InputLayout* inputLayout, ID3D11Buffer* vertexConstants,
                                 ID3D11Buffer* pixelConstants)
{
    DeviceState& state = deviceState;
    // Each of the five bindings is sent only when it differs from the cached one, and the cache
    // then records all five.
    if (state.vertexShader != vertexShader)
        context->VSSetShader(vertexShader, nullptr, 0);
    if (state.pixelShader != pixelShader)
        context->PSSetShader(pixelShader, nullptr, 0);
    if (state.inputLayout != inputLayout)
        context->IASetInputLayout(inputLayout);
    if (state.vertexConstants != vertexConstants)
        context->VSSetConstantBuffers(0, 1, &vertexConstants);
    if (state.pixelConstants != pixelConstants)
        context->PSSetConstantBuffers(0, 1, &pixelConstants);
    state.vertexShader = vertexShader;
    state.pixelShader = pixelShader;
    state.inputLayout = inputLayout;
    state.vertexConstants = vertexConstants;
    state.pixelConstants = pixelConstants;
}

void RendererD3D11::applyTextures()
{
    if (deviceState.texturesSet)
        return;
    std::array<ID3D11ShaderResourceView*, TEXTURE_UNIT_COUNT> views{};
    for (uint32_t layer = 0; layer < TEXTURE_UNIT_COUNT; ++layer)
        views[layer] = resourceViews[layer].Get();
    // All units are bound in one call, with empty slots as null.
    context->PSSetShaderResources(0, TEXTURE_UNIT_COUNT, views.data());
    context->PSSetSamplers(0, TEXTURE_UNIT_COUNT, samplerStates.data());
    deviceState.texturesSet = true;
}

void RendererD3D11::applyGeometry(ID3D11Buffer* vertexBuffer, UINT stride, ID3D11Buffer* indexBuffer,
                                  DXGI_FORMAT format, D3D11_PRIMITIVE_TOPOLOGY topology)
{
    DeviceState& state = deviceState;
    // The stride is checked too, since the same buffer may be read with another vertex size.
    if (state.vertexBuffer != vertexBuffer || state.stride != stride)
    {
        const UINT offset = 0;
        context->IASetVertexBuffers(0, 1, &vertexBuffer, &stride, &offset);
        state.vertexBuffer = vertexBuffer;
        state.stride = stride;
    }
    if (state.indexBuffer != indexBuffer || state.indexFormat != format)
    {
        context->IASetIndexBuffer(indexBuffer, format, 0);
        state.indexBuffer = indexBuffer;
        state.indexFormat = format;
    }
    if (state.topology != topology)
    {
        context->IASetPrimitiveTopology(topology);
        state.topology = topology;
    }
}

const std::vector<uint8_t>& RendererD3D11::activeVertexConstants() const
{
    // Returns the vertex constant bytes of the active D3D11 program.
    return activeShaderD3D11->getVertexShaderData();
}

// Draws the gathered batch in one call. When the batch is alone, its single matrix goes to the
// lone constant buffer and the texture program's own vertex shader reads it. Otherwise the
// matrices go to the matrix texture, which the batch vertex shader reads.
bool RendererD3D11::submitBatch(bool alone)
{
    const auto& vertices = batch.getVertices();
    const auto& indices = batch.getIndices();
    const auto& matrices = batch.getMatrices();
    const auto* program = static_cast<const ShaderD3D11*>(textureProgram.get());
    UINT firstVertex = 0;
    UINT firstIndex = 0;
    // Vertices and indices are appended to their streams, and firstVertex and firstIndex give, in
    // elements, where each write landed.
    const bool written =
        writeStream(batchVertices, vertices.data(), static_cast<UINT>(vertices.size() * sizeof(BatchVertex)),
                    sizeof(BatchVertex), firstVertex) &&
        writeStream(batchIndices, indices.data(), static_cast<UINT>(indices.size() * sizeof(uint16_t)),
                    sizeof(uint16_t), firstIndex) &&
        writeDiscarding(context.Get(),
                        alone ? static_cast<ID3D11Resource*>(loneConstants.Get()) : batchMatrices.Get(),
                        matrices.data(), matrices.size() * sizeof(Matrix4));
    if (!written)
    {
        log("Failed to write the D3D11 batch");
        return false;
    }
    // The gathered case passes the cached vertex constant buffer back in, so that binding is left
    // as it is.
    if (alone)
        applyProgram(program->getVertexShader(), program->getPixelShader(), program->getInputLayout(),
                     loneConstants.Get(), program->getPixelShaderConstantBuffer());
    else
        applyProgram(batchVertexShader.Get(), program->getPixelShader(), batchInputLayout.Get(),
                     deviceState.vertexConstants, program->getPixelShaderConstantBuffer());
    // The matrix view is bound once and stays bound until deviceState is reset.
    if (!alone && !deviceState.matricesSet)
    {
        ID3D11ShaderResourceView* views[] = {batchMatrixView.Get()};
        context->VSSetShaderResources(0, 1, views);
        deviceState.matricesSet = true;
    }
    applyTextures();
    // The one-draw program reads the first 24 bytes of each batch vertex, which are its own vertex.
    applyGeometry(batchVertices.buffer.Get(), sizeof(BatchVertex), batchIndices.buffer.Get(),
                  DXGI_FORMAT_R16_UINT, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // firstVertex is added to every index, so a batch's indices count from its own first vertex:
    // with firstVertex 5, index 0 reads the stream's vertex 5.
    context->DrawIndexed(static_cast<UINT>(indices.size()), firstIndex, static_cast<INT>(firstVertex));
    return true;
}

// Copies the back buffer into a CPU-readable staging texture of the same size and format, then
// writes it to the file.
bool RendererD3D11::saveScreenshot(const std::string& filename)
{
    if (!backBuffer)
        return false;
    // Gathered draws are sent first so that the copy includes them.
    flush();
    D3D11_TEXTURE2D_DESC description{};
    description.Width = toPixels(size.width);
    description.Height = toPixels(size.height);
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    description.SampleDesc = {1, 0};
    description.Usage = D3D11_USAGE_STAGING;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> staging;
    if (FAILED(device->CreateTexture2D(&description, nullptr, staging.GetAddressOf())))
        return false;
    context->CopyResource(staging.Get(), backBuffer.Get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped)))
        return false;
    // RowPitch is passed because mapped rows may be longer than width times 4 bytes.
    const bool written = writeScreenshot(filename, static_cast<const uint8_t*>(mapped.pData),
                                         description.Width, description.Height, mapped.RowPitch);
    context->Unmap(staging.Get(), 0);
    return written;
}
} // namespace tessel::video
