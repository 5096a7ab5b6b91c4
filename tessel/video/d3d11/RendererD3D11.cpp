#include "tessel/video/d3d11/RendererD3D11.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/shaders/ColorPS.hlsl.h"
#include "tessel/shaders/ColorVS.hlsl.h"
#include "tessel/shaders/TexturePS.hlsl.h"
#include "tessel/shaders/TextureVS.hlsl.h"
#include "tessel/video/Drivers.h"
#include "tessel/video/d3d11/MeshBufferD3D11.h"
#include "tessel/video/d3d11/RenderTargetD3D11.h"
#include "tessel/video/d3d11/ShaderD3D11.h"
#include "tessel/video/d3d11/TextureD3D11.h"
#include "tessel/window/win/WindowWin.h"

#include <cfloat>

namespace tessel::video
{
namespace
{
UINT toPixels(float extent)
{
    return extent > 0.0F ? static_cast<UINT>(extent) : 0;
}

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

template <std::size_t N>
std::shared_ptr<Shader> makeProgram(Renderer& renderer, const uint8_t (&pixel)[N], const uint8_t* vertex,
                                    std::size_t vertexSize, uint32_t attributes)
{
    return renderer.loadShaderFromMemory(pixel, static_cast<uint32_t>(N), vertex,
                                         static_cast<uint32_t>(vertexSize), attributes);
}
} // namespace

RendererD3D11* currentRendererD3D11()
{
    return dynamic_cast<RendererD3D11*>(theEngine().getRenderer().get());
}

RendererD3D11::RendererD3D11()
{
    driver = DRIVER_D3D11;
}

RendererD3D11::~RendererD3D11()
{
    activeTextures = {};
    activeShader.reset();
    activeRenderTarget.reset();
    // DXGI refuses to release a swap chain that is still full screen.
    if (swapChain)
        swapChain->SetFullscreenState(FALSE, nullptr);
    releaseDeviceObjects();
}

void RendererD3D11::releaseDeviceObjects()
{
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
    if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                 device.ReleaseAndGetAddressOf(), nullptr, context.ReleaseAndGetAddressOf())))
    {
        log("Failed to create the D3D11 device");
        return false;
    }
    ComPtr<IDXGIDevice> dxgiDevice;
    ComPtr<IDXGIFactory> factory;
    if (FAILED(device.As(&dxgiDevice)) ||
        FAILED(dxgiDevice->GetParent(IID_PPV_ARGS(adapter.GetAddressOf()))) ||
        FAILED(adapter->GetParent(IID_PPV_ARGS(factory.GetAddressOf()))))
    {
        log("Failed to get the DXGI factory");
        return false;
    }
    // Present waits rather than let the device fall more than two frames behind the game.
    ComPtr<IDXGIDevice1> latencyControl;
    if (FAILED(device.As(&latencyControl)) ||
        FAILED(latencyControl->SetMaximumFrameLatency(MAX_FRAMES_IN_FLIGHT)))
        log("Failed to limit the frames in flight");

    DXGI_SWAP_CHAIN_DESC description{};
    description.BufferDesc.Width = toPixels(size.width);
    description.BufferDesc.Height = toPixels(size.height);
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

bool RendererD3D11::createFixedStates()
{
    D3D11_SAMPLER_DESC sampler{};
    sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    sampler.AddressU = D3D11_TEXTURE_ADDRESS_CLAMP;
    sampler.AddressV = D3D11_TEXTURE_ADDRESS_CLAMP;
    sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    sampler.MaxAnisotropy = 1;
    sampler.ComparisonFunc = D3D11_COMPARISON_NEVER;
    sampler.MaxLOD = FLT_MAX;
    if (FAILED(device->CreateSamplerState(&sampler, samplerState.ReleaseAndGetAddressOf())))
    {
        log("Failed to create D3D11 sampler state");
        return false;
    }

    D3D11_RASTERIZER_DESC rasterizer{};
    rasterizer.FillMode = D3D11_FILL_SOLID;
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

void RendererD3D11::registerBuiltInShaders()
{
    const auto& cache = theEngine().getCache();
    if (auto texture =
            makeProgram(*this, shaders::TexturePS_HLSL, shaders::TextureVS_HLSL,
                        sizeof(shaders::TextureVS_HLSL), VERTEX_POSITION | VERTEX_COLOR | VERTEX_TEXCOORD0);
        texture && cache)
        cache->setShader("shaderTexture", texture);
    if (auto colour = makeProgram(*this, shaders::ColorPS_HLSL, shaders::ColorVS_HLSL,
                                  sizeof(shaders::ColorVS_HLSL), VERTEX_POSITION | VERTEX_COLOR);
        colour && cache)
        cache->setShader("shaderColor", colour);
}

void RendererD3D11::bindBackBuffer()
{
    const D3D11_VIEWPORT viewport{
        0.0F, 0.0F, static_cast<float>(toPixels(size.width)), static_cast<float>(toPixels(size.height)),
        0.0F, 1.0F};
    context->RSSetViewports(1, &viewport);
    ID3D11RenderTargetView* views[] = {renderTargetView.Get()};
    context->OMSetRenderTargets(1, views, nullptr);
}

bool RendererD3D11::init(const Size2& newSize, bool isFullscreen)
{
    Renderer::init(newSize, isFullscreen);
    releaseDeviceObjects();
    const auto windowWin = std::dynamic_pointer_cast<WindowWin>(theEngine().getWindow());
    window = windowWin ? windowWin->getNativeWindow() : nullptr;
    if (!window)
    {
        log("Failed to create the D3D11 device");
        return false;
    }
    if (!createDeviceAndSwapChain(window) || !createBackBufferView() || !createFixedStates())
        return false;
    registerBuiltInShaders();
    activeTextures = {};
    activeShader.reset();
    activeRenderTarget.reset();
    bindBackBuffer();
    setSize(size);
    return true;
}

void RendererD3D11::setSize(const Size2& newSize)
{
    Renderer::setSize(newSize);
    if (!swapChain)
        return;
    // The views of the old buffers must go before the swap chain may resize them.
    context->OMSetRenderTargets(0, nullptr, nullptr);
    renderTargetView.Reset();
    backBuffer.Reset();
    swapChain->ResizeBuffers(0, toPixels(size.width), toPixels(size.height), DXGI_FORMAT_UNKNOWN,
                             DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH);
    if (!createBackBufferView())
        return;
    bindBackBuffer();
}

ComPtr<IDXGIOutput> RendererD3D11::getOutput() const
{
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    if (!monitor)
    {
        log("Window is not on any monitor");
        return nullptr;
    }
    ComPtr<IDXGIOutput> output;
    for (UINT i = 0;
         adapter && adapter->EnumOutputs(i, output.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++i)
    {
        DXGI_OUTPUT_DESC description{};
        if (output && SUCCEEDED(output->GetDesc(&description)) && description.Monitor == monitor)
            return output;
    }
    return nullptr;
}

std::vector<Size2> RendererD3D11::getSupportedResolutions() const
{
    std::vector<Size2> resolutions;
    const ComPtr<IDXGIOutput> output = getOutput();
    if (!output)
        return resolutions;
    UINT count = 0;
    if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr)))
    {
        log("Failed to get display mode list");
        return resolutions;
    }
    std::vector<DXGI_MODE_DESC> modes(count);
    if (count > 0 && FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes.data())))
        return resolutions;
    modes.resize(count);
    // A size offered at several refresh rates is listed once for each of them.
    for (const DXGI_MODE_DESC& mode : modes)
        resolutions.emplace_back(static_cast<float>(mode.Width), static_cast<float>(mode.Height));
    return resolutions;
}

void RendererD3D11::setFullscreen(bool isFullscreen)
{
    Renderer::setFullscreen(isFullscreen);
    if (!swapChain)
        return;
    BOOL current = FALSE;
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
    wanted.RefreshRate = {defaultRate ? 0U : displayMode.dmDisplayFrequency, defaultRate ? 0U : 1U};
    wanted.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    DXGI_MODE_DESC closest{};
    if (FAILED(output->FindClosestMatchingMode(&wanted, &closest, device.Get())))
        return;
    setSize(Size2(static_cast<float>(closest.Width), static_cast<float>(closest.Height)));
    swapChain->SetFullscreenState(TRUE, output.Get());
}

void RendererD3D11::clear()
{
    Renderer::clear();
    if (!context)
        return;
    const float colour[4] = {clearColor.r / 255.0F, clearColor.g / 255.0F, clearColor.b / 255.0F,
                             clearColor.a / 255.0F};
    const auto* target = dynamic_cast<const RenderTargetD3D11*>(activeRenderTarget.get());
    ID3D11RenderTargetView* view = target ? target->getRenderTargetView() : renderTargetView.Get();
    if (view)
        context->ClearRenderTargetView(view, colour);
}

void RendererD3D11::present()
{
    if (!swapChain)
        return;
    // Vsync paces real play; deterministic and measured runs go as fast as they can.
    const RunOptions& options = theEngine().getRunOptions();
    swapChain->Present(options.fixedStep || options.noVsync ? 0 : 1, 0);
}

bool RendererD3D11::bindTexture(const std::shared_ptr<Texture>& texture, uint32_t layer)
{
    if (layer >= TEXTURE_UNIT_COUNT)
        return false;
    if (isTextureBound(texture, layer))
        return true;
    rememberTextureBinding(texture, layer);
    const auto* textureD3D11 = dynamic_cast<const TextureD3D11*>(texture.get());
    resourceViews[layer] = textureD3D11 ? textureD3D11->getResourceView() : nullptr;
    samplerStates[layer] = textureD3D11 ? samplerState.Get() : nullptr;
    return true;
}

bool RendererD3D11::bindShader(const std::shared_ptr<Shader>& shader)
{
    if (activeShader == shader)
        return true;
    activeShader = shader;
    if (!context)
        return true;
    const auto* shaderD3D11 = dynamic_cast<const ShaderD3D11*>(shader.get());
    if (!shaderD3D11)
    {
        context->PSSetShader(nullptr, nullptr, 0);
        context->VSSetShader(nullptr, nullptr, 0);
        return true;
    }
    ID3D11Buffer* pixelConstants[] = {shaderD3D11->getPixelShaderConstantBuffer()};
    ID3D11Buffer* vertexConstants[] = {shaderD3D11->getVertexShaderConstantBuffer()};
    context->PSSetConstantBuffers(0, 1, pixelConstants);
    context->VSSetConstantBuffers(0, 1, vertexConstants);
    context->PSSetShader(shaderD3D11->getPixelShader(), nullptr, 0);
    context->VSSetShader(shaderD3D11->getVertexShader(), nullptr, 0);
    context->IASetInputLayout(shaderD3D11->getInputLayout());
    return true;
}

bool RendererD3D11::bindRenderTarget(const std::shared_ptr<RenderTarget>& renderTarget)
{
    if (activeRenderTarget == renderTarget)
        return true;
    activeRenderTarget = renderTarget;
    if (!context)
        return true;
    const auto* target = dynamic_cast<const RenderTargetD3D11*>(renderTarget.get());
    if (!target)
    {
        // An empty target draws into the back buffer again.
        bindBackBuffer();
        return true;
    }
    const D3D11_VIEWPORT viewport{0.0F,
                                  0.0F,
                                  static_cast<float>(toPixels(target->getSize().width)),
                                  static_cast<float>(toPixels(target->getSize().height)),
                                  0.0F,
                                  1.0F};
    context->RSSetViewports(1, &viewport);
    ID3D11RenderTargetView* views[] = {target->getRenderTargetView()};
    context->OMSetRenderTargets(1, views, nullptr);
    return true;
}

bool RendererD3D11::drawMesh(const std::shared_ptr<MeshBuffer>& meshBuffer, uint32_t indexCount,
                             DrawMode drawMode)
{
    D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
    const auto* mesh = dynamic_cast<const MeshBufferD3D11*>(meshBuffer.get());
    if (!context || !mesh || !topologyFor(drawMode, topology) || !acceptDraw(meshBuffer, indexCount))
        return false;

    context->PSSetShaderResources(0, TEXTURE_UNIT_COUNT, resourceViews.data());
    context->PSSetSamplers(0, TEXTURE_UNIT_COUNT, samplerStates.data());
    uint32_t count = indexCount ? indexCount : mesh->getIndexCount();
    // A count recorded by a refused upload may exceed what the buffer really holds.
    const uint32_t held = mesh->getIndexSize() ? mesh->getIndexBufferSize() / mesh->getIndexSize() : 0;
    if (count > held)
        count = held;

    context->RSSetState(rasterizerState.Get());
    context->OMSetBlendState(blendState.Get(), nullptr, 0xFFFFFFFF);
    context->OMSetDepthStencilState(depthStencilState.Get(), 0);
    ID3D11Buffer* vertexBuffers[] = {mesh->getVertexBuffer()};
    const UINT strides[] = {mesh->getVertexSize()};
    const UINT offsets[] = {0};
    context->IASetVertexBuffers(0, 1, vertexBuffers, strides, offsets);
    context->IASetIndexBuffer(mesh->getIndexBuffer(), mesh->getIndexFormat(), 0);
    context->IASetPrimitiveTopology(topology);
    context->DrawIndexed(count, 0, 0);
    ++submissionCount;
    return true;
}

bool RendererD3D11::saveScreenshot(const std::string& filename)
{
    if (!backBuffer)
        return false;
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
    const bool written = writeScreenshot(filename, static_cast<const uint8_t*>(mapped.pData),
                                         description.Width, description.Height, mapped.RowPitch);
    context->Unmap(staging.Get(), 0);
    return written;
}
} // namespace tessel::video
