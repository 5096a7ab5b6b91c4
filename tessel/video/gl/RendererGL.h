#pragma once

#include "tessel/video/Renderer.h"
#include "tessel/video/gl/ConstantStreamGL.h"

#include <epoxy/gl.h>

#include <array>
#include <deque>
#include <string>

struct SDL_Window;

namespace tessel::video
{
class ShaderGL;

// The renderer on OpenGL 3.3 core, drawing into the SDL window's context. Fixed states: linear
// filtering with mips, clamped addressing, no culling, no depth, alpha blending of colour
// (source alpha, one minus source alpha) with the source's alpha written as it is. Constant
// blocks stream through one buffer so that no draw waits for another, consecutive sprite draws
// of the texture program with one texture go to the device as one batch, and at most
// MAX_FRAMES_IN_FLIGHT presented frames are queued ahead of the device (none on a software
// rasteriser, which draws on the game's own cores).
class RendererGL : public Renderer
{
public:
    static constexpr std::size_t MAX_FRAMES_IN_FLIGHT = 2;

    // Whether the context draws on the CPU (Mesa's llvmpipe and softpipe, SwiftShader, ...).
    static bool isSoftwareRenderer(const std::string& rendererName);

    RendererGL();
    ~RendererGL() override;

    std::vector<Size2> getSupportedResolutions() const override;

    // PNG of the back buffer, top row first.
    bool saveScreenshot(const std::string& filename) override;

    bool init(const Size2& newSize, bool isFullscreen) override;
    void setSize(const Size2& newSize) override;
    void setFullscreen(bool isFullscreen) override;

    void setFragmentCounting(bool counting) override;
    double getOverdraw() override;

    // Reads the back buffer as RGBA rows, top row first (gathered draws are submitted first).
    std::vector<uint8_t> readPixels(uint32_t& width, uint32_t& height);

protected:
    std::shared_ptr<Texture> newTexture() override;
    std::shared_ptr<Shader> newShader() override;
    std::shared_ptr<MeshBuffer> newMeshBuffer() override;
    std::shared_ptr<RenderTarget> newRenderTarget() override;

    bool hasDevice() const override { return true; }
    bool canSubmit(const MeshBuffer* meshBuffer, DrawMode drawMode) const override;
    bool hasDeviceProgram() const override { return activeShaderGL != nullptr; }
    bool submitDraw(const MeshBuffer& meshBuffer, uint32_t indexCount, DrawMode drawMode) override;
    bool canSubmitBatches() const override { return batchProgram != nullptr; }
    const std::vector<uint8_t>& activeVertexConstants() const override;
    bool submitBatch(bool alone) override;
    void bindDeviceTexture(const Texture* texture, uint32_t layer) override;
    void useDeviceProgram(Shader* program) override;
    void bindDeviceRenderTarget(const RenderTarget* renderTarget) override;
    void clearDevice() override;
    void presentFrame() override;
    void applyVsync() override;
    std::shared_ptr<Shader> makeBuiltInProgram(BuiltInProgram program, uint32_t attributes) override;

private:
    void setFixedStates();
    void applyViewport();
    bool streamConstants();
    void bindConstants(GLuint binding, const ConstantSlot& slot);
    void limitFramesInFlight();
    void releaseFrameFences();
    void collectFragmentCounts(bool wait);
    bool createBatchResources();
    void releaseBatchResources();

    SDL_Window* window = nullptr;
    GLuint samplerState = 0;
    ConstantStreamGL constantStream;
    ShaderGL* activeShaderGL = nullptr;
    std::array<ConstantSlot, 2> boundConstants{};
    std::deque<GLsync> frameFences;
    std::size_t framesInFlight = MAX_FRAMES_IN_FLIGHT;
    bool countingFragments = false;
    GLuint frameQuery = 0; // counting the frame being drawn
    std::deque<GLuint> finishedQueries;
    uint64_t countedFragments = 0;
    uint64_t countedFrames = 0;
    std::shared_ptr<Shader> batchProgram;
    GLuint batchVertexArray = 0;
    GLuint batchVertexBuffer = 0;
    GLuint batchIndexBuffer = 0;
};
} // namespace tessel::video
