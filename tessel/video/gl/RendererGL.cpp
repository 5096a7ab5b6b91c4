/*
 * Runs the engine's drawing on an OpenGL 3.3 context owned by an SDL window. init checks the
 * window, context and version, then sets the fixed blend, depth and sampler states. It also
 * prepares the constant stream and the batch vertex array, chooses how many frames may run ahead
 * and loads the built-in programs. Each draw streams the active program's constants into fresh
 * slots and binds them only when a slot changes, while batched draws upload their vertices,
 * indices and matrices on every submit. presentFrame swaps buffers, fences the frame and waits on
 * the oldest fence past the limit. It also collects finished fragment-count queries for
 * getOverdraw.
 */
#include "tessel/video/gl/RendererGL.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/shaders/ColorPS.glsl.h"
#include "tessel/shaders/ColorVS.glsl.h"
#include "tessel/shaders/TextureBatchVS.glsl.h"
#include "tessel/shaders/TexturePS.glsl.h"
#include "tessel/shaders/TextureVS.glsl.h"
#include "tessel/video/RendererDriver.h"
#include "tessel/video/gl/GLContext.h"
#include "tessel/video/gl/MeshBufferGL.h"
#include "tessel/video/gl/RenderTargetGL.h"
#include "tessel/video/gl/ShaderGL.h"
#include "tessel/video/gl/TextureGL.h"
#include "tessel/window/sdl/WindowSDL.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstring>

namespace tessel::video
{
namespace
{
// Major and minor are packed as major*10+minor, the form epoxy_gl_version returns, so 33 means
// 3.3.
constexpr int32_t MINIMUM_GL_VERSION = 33;
// How long present waits, at most, for the device to finish an old frame: a device that stops
// answering must not hang the game.
constexpr GLuint64 FRAME_WAIT_NANOSECONDS = 2000000000;
// The batch program's constant block holds this many matrices whatever the batch uses.
constexpr std::size_t BATCH_BLOCK_BYTES = DrawBatch::MAX_DRAWS * sizeof(Matrix4);

// Truncates to whole pixels; zero, negative and NaN give 0.
GLsizei toPixels(float extent)
{
    return extent > 0.0F ? static_cast<GLsizei>(extent) : 0;
}

// Returns false for any mode outside the five listed, leaving primitive as the caller set it.
bool primitiveFor(DrawMode mode, GLenum& primitive)
{
    switch (mode)
    {
    case DrawMode::POINT_LIST:
        primitive = GL_POINTS;
        return true;
    case DrawMode::LINE_LIST:
        primitive = GL_LINES;
        return true;
    case DrawMode::LINE_STRIP:
        primitive = GL_LINE_STRIP;
        return true;
    case DrawMode::TRIANGLE_LIST:
        primitive = GL_TRIANGLES;
        return true;
    case DrawMode::TRIANGLE_STRIP:
        primitive = GL_TRIANGLE_STRIP;
        return true;
    }
    return false;
}

// Lengths come from strlen, so each GLSL source must be null-terminated, and the terminator is not
// passed on.
std::shared_ptr<Shader> makeProgram(Renderer& renderer, const char* pixelSource, const char* vertexSource,
                                    uint32_t attributes)
{
    return renderer.loadShaderFromMemory(reinterpret_cast<const uint8_t*>(pixelSource),
                                         static_cast<uint32_t>(std::strlen(pixelSource)),
                                         reinterpret_cast<const uint8_t*>(vertexSource),
                                         static_cast<uint32_t>(std::strlen(vertexSource)), attributes);
}
} // namespace

std::shared_ptr<Renderer> makeRendererGL()
{
    return std::make_shared<RendererGL>();
}

RendererGL::RendererGL()
{
    driver = DRIVER_OPENGL;
}

RendererGL::~RendererGL()
{
    // Bound resources go first, while the context that owns them still exists.
    activeTextures = {};
    activeShader.reset();
    activeShaderGL = nullptr;
    activeRenderTarget.reset();
    batchProgram.reset();
    textureProgram.reset();
    // Without a current context nothing is deleted, and the names are simply abandoned.
    if (hasCurrentGLContext())
    {
        releaseBatchResources();
        releaseFrameFences();
        // A query still counting must be ended before it can be deleted.
        if (frameQuery)
            glEndQuery(GL_SAMPLES_PASSED);
        for (GLuint query : finishedQueries)
            glDeleteQueries(1, &query);
        if (frameQuery)
            glDeleteQueries(1, &frameQuery);
        if (samplerState)
            glDeleteSamplers(1, &samplerState);
    }
}

std::shared_ptr<Texture> RendererGL::newTexture()
{
    return std::make_shared<TextureGL>();
}

std::shared_ptr<Shader> RendererGL::newShader()
{
    return std::make_shared<ShaderGL>();
}

std::shared_ptr<MeshBuffer> RendererGL::newMeshBuffer()
{
    return std::make_shared<MeshBufferGL>();
}

std::shared_ptr<RenderTarget> RendererGL::newRenderTarget()
{
    return std::make_shared<RenderTargetGL>();
}

bool RendererGL::init(const Size2& newSize, bool isFullscreen)
{
    Renderer::init(newSize, isFullscreen);
    // Only an SDL window yields a native window; any other window type leaves window null, and
    // init fails.
    const auto windowSDL = std::dynamic_pointer_cast<WindowSDL>(theEngine().getWindow());
    window = windowSDL ? windowSDL->getNativeWindow() : nullptr;
    if (!window || !hasCurrentGLContext())
    {
        log("Failed to create the OpenGL context");
        return false;
    }
    if (epoxy_gl_version() < MINIMUM_GL_VERSION)
    {
        log("OpenGL 3.3 is not available (found %d.%d)", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }

    // Swap interval 1 waits for vertical blank, and 0 does not.
    applyVsync();

    setFixedStates();
    // setFixedStates creates the sampler only when none exists, so a failed creation shows up here
    // as a zero name.
    if (!samplerState)
    {
        log("Failed to create OpenGL sampler state");
        return false;
    }
    // Both calls reuse objects that already exist on a second init.
    if (!constantStream.init() || !createBatchResources())
        return false;
    // Gathered draws, cached constant bindings and old fences are cleared so nothing from an
    // earlier run is reused.
    batch.clear();
    boundConstants = {};
    releaseFrameFences();
    // A software rasteriser working on an earlier frame takes the cores the game needs for the
    // next one: frames would take turns mid-frame, no faster in all and far less even. There,
    // present waits for its own frame.
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A renderer name that can't be read counts as hardware. With 0 frames in flight, present
    // waits on the fence of the frame it just sent.
    framesInFlight = isSoftwareRenderer(rendererName ? rendererName : "") ? 0 : MAX_FRAMES_IN_FLIGHT;
    registerBuiltInPrograms();
    // Without the batch program every draw goes on its own.
    batchProgram =
        makeProgram(*this, shaders::TexturePS_GLSL, shaders::TextureBatchVS_GLSL, VertexPCT::ATTRIBUTES);
    forgetBindings();
    applyViewport();
    return true;
}

void RendererGL::setFixedStates()
{
    if (!samplerState)
        glGenSamplers(1, &samplerState);
    // Every unit shares one sampler with trilinear filtering and edge clamping, and a MAX_LOD of
    // FLT_MAX leaves the usable levels to each texture.
    glSamplerParameteri(samplerState, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(samplerState, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(samplerState, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplerState, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplerState, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glSamplerParameterf(samplerState, GL_TEXTURE_LOD_BIAS, 0.0F);
    glSamplerParameterf(samplerState, GL_TEXTURE_MIN_LOD, 0.0F);
    glSamplerParameterf(samplerState, GL_TEXTURE_MAX_LOD, FLT_MAX);
    for (GLuint unit = 0; unit < TEXTURE_UNIT_COUNT; ++unit)
        glBindSampler(unit, samplerState);

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_CLAMP); // no depth clipping
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends by source alpha, while destination alpha is replaced by the source alpha (ONE,
    // ZERO).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // An alignment of 1 lets tightly packed RGBA rows of any width be uploaded and read back
    // without row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

std::shared_ptr<Shader> RendererGL::makeBuiltInProgram(BuiltInProgram program, uint32_t attributes)
{
    // Any program other than TEXTURE gets the colour shader pair.
    if (program == BuiltInProgram::TEXTURE)
        return makeProgram(*this, shaders::TexturePS_GLSL, shaders::TextureVS_GLSL, attributes);
    return makeProgram(*this, shaders::ColorPS_GLSL, shaders::ColorVS_GLSL, attributes);
}

void RendererGL::applyViewport()
{
    // With a render target active the viewport matches its size; otherwise the window size is
    // used.
    const Size2& target = activeRenderTarget ? activeRenderTarget->getSize() : size;
    glViewport(0, 0, toPixels(target.width), toPixels(target.height));
}

void RendererGL::setSize(const Size2& newSize)
{
    Renderer::setSize(newSize);
    // Before init there is no window, and the viewport is left alone.
    if (window)
        applyViewport();
}

void RendererGL::applyVsync()
{
    if (window)
        SDL_GL_SetSwapInterval(waitsForVsync() ? 1 : 0);
}

void RendererGL::setFullscreen(bool isFullscreen)
{
    Renderer::setFullscreen(isFullscreen);
    // Desktop full screen: the display keeps its mode and the window covers it; the size change
    // that follows reaches the window and from there setSize.
    if (window && SDL_SetWindowFullscreen(window, isFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log("Failed to switch full screen: %s", SDL_GetError());
}

void RendererGL::clearDevice()
{
    // The query opens at the first clear after counting is turned on and stays open until present.
    // Turning counting off still lets the open query finish at the next present.
    if (countingFragments && !frameQuery)
    {
        glGenQueries(1, &frameQuery);
        glBeginQuery(GL_SAMPLES_PASSED, frameQuery);
    }
    // clearColor channels run 0-255 and are scaled to 0-1, so 128 gives about 0.502.
    glClearColor(clearColor.r / 255.0F, clearColor.g / 255.0F, clearColor.b / 255.0F, clearColor.a / 255.0F);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RendererGL::presentFrame()
{
    if (!window)
        return;
    if (frameQuery)
    {
        glEndQuery(GL_SAMPLES_PASSED);
        // The result arrives later, so the query is queued instead of read now.
        finishedQueries.push_back(frameQuery);
        frameQuery = 0;
    }
    SDL_GL_SwapWindow(window);
    // The fence is placed after the swap so that it covers the whole frame.
    limitFramesInFlight();
    collectFragmentCounts(false);
}

void RendererGL::setFragmentCounting(bool counting)
{
    countingFragments = counting;
}

void RendererGL::collectFragmentCounts(bool wait)
{
    // Queries are read oldest first. Without wait the loop stops at the first unfinished one; with
    // wait it blocks on each result in turn.
    while (!finishedQueries.empty())
    {
        const GLuint query = finishedQueries.front();
        GLuint available = GL_FALSE;
        if (!wait)
            glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!wait && available != GL_TRUE)
            return; // later frames finish later still
        GLuint64 fragments = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
        glDeleteQueries(1, &query);
        finishedQueries.pop_front();
        countedFragments += fragments;
        ++countedFrames;
    }
}

double RendererGL::getOverdraw()
{
    // Blocks until every queued query has a result.
    collectFragmentCounts(true);
    const double pixels =
        static_cast<double>(toPixels(size.width)) * static_cast<double>(toPixels(size.height));
    if (countedFrames == 0 || pixels <= 0.0)
        return 0.0;
    // Average fragments per window pixel per frame: 3,110,400 fragments over 1 frame at 1920x1080
    // (2,073,600 pixels) gives 1.5.
    return static_cast<double>(countedFragments) / (static_cast<double>(countedFrames) * pixels);
}

void RendererGL::limitFramesInFlight()
{
    // The device may work ahead of the game by this many frames; beyond that, present waits.
    // Without the limit a software rasteriser queues frames (and their memory) without bound.
    frameFences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // With framesInFlight 2, the third fence makes present wait on the first one; with 0 it waits
    // on the fence just placed.
    while (frameFences.size() > framesInFlight)
    {
        GLsync oldest = frameFences.front();
        frameFences.pop_front();
        if (oldest &&
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_WAIT_NANOSECONDS) == GL_WAIT_FAILED)
            log("Waiting for an earlier frame failed");
        if (oldest)
            glDeleteSync(oldest);
    }
}

bool RendererGL::isSoftwareRenderer(const std::string& rendererName)
{
    // Case-sensitive substring match against these names.
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (rendererName.find(name) != std::string::npos)
            return true;
    return false;
}

void RendererGL::releaseFrameFences()
{
    for (GLsync fence : frameFences)
        if (fence)
            glDeleteSync(fence);
    frameFences.clear();
}

std::vector<Size2> RendererGL::getSupportedResolutions() const
{
    std::vector<Size2> resolutions;
    // Without a window display 0 is queried, and a negative display index counts as failure.
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    const int count = display >= 0 ? SDL_GetNumDisplayModes(display) : -1;
    if (count < 0)
    {
        log("Failed to get display mode list");
        return resolutions;
    }
    // A size offered at several refresh rates is listed once for each of them.
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) == 0)
            resolutions.emplace_back(static_cast<float>(mode.w), static_cast<float>(mode.h));
    }
    return resolutions;
}

void RendererGL::bindDeviceTexture(const Texture* texture, uint32_t layer)
{
    // A null or non-TextureGL texture unbinds the unit; unit 0 is made active again afterwards so
    // other texture calls land there.
    const auto* textureGL = dynamic_cast<const TextureGL*>(texture);
    glActiveTexture(GL_TEXTURE0 + layer);
    glBindTexture(GL_TEXTURE_2D, textureGL ? textureGL->getTextureId() : 0);
    glActiveTexture(GL_TEXTURE0);
}

void RendererGL::useDeviceProgram(Shader* program)
{
    // A program that isn't a ShaderGL leaves no program in use and activeShaderGL null.
    activeShaderGL = dynamic_cast<ShaderGL*>(program);
    glUseProgram(activeShaderGL ? activeShaderGL->getProgramId() : 0);
}

bool RendererGL::streamConstants()
{
    // Needs a current ShaderGL. Both blocks are written before either is bound.
    if (!activeShaderGL->streamConstants(constantStream))
    {
        log("Failed to write OpenGL shader constants");
        return false;
    }
    bindConstants(ShaderGL::VERTEX_CONSTANTS_BINDING, activeShaderGL->getVertexSlot());
    bindConstants(ShaderGL::PIXEL_CONSTANTS_BINDING, activeShaderGL->getPixelSlot());
    return true;
}

void RendererGL::bindConstants(GLuint binding, const ConstantSlot& slot)
{
    ConstantSlot& bound = boundConstants[binding];
    // Slots compare by store, offset and size, so a slot from a new store rebinds even at the same
    // offset.
    if (bound == slot)
        return;
    constantStream.bind(binding, slot);
    bound = slot;
}

void RendererGL::bindDeviceRenderTarget(const RenderTarget* renderTarget)
{
    const auto* targetGL = dynamic_cast<const RenderTargetGL*>(renderTarget);
    // An empty target draws into the back buffer again.
    glBindFramebuffer(GL_FRAMEBUFFER, targetGL ? targetGL->getFramebuffer() : 0);
    applyViewport();
}

bool RendererGL::canSubmit(const MeshBuffer* meshBuffer, DrawMode drawMode) const
{
    GLenum primitive = GL_TRIANGLES;
    // Only meshes made by this renderer, drawn with one of the five known modes, can be submitted
    // directly.
    return dynamic_cast<const MeshBufferGL*>(meshBuffer) && primitiveFor(drawMode, primitive);
}

bool RendererGL::submitDraw(const MeshBuffer& meshBuffer, uint32_t indexCount, DrawMode drawMode)
{
    // The static_cast relies on canSubmit having confirmed the type.
    const auto& mesh = static_cast<const MeshBufferGL&>(meshBuffer);
    GLenum primitive = GL_TRIANGLES;
    primitiveFor(drawMode, primitive);
    // A count recorded by a refused upload may exceed what the buffer really holds.
    const uint32_t held = mesh.getIndexBufferSize() / mesh.getIndexSize();
    // Constants go first, so a failed write skips the draw.
    if (!streamConstants())
        return false;
    glBindVertexArray(mesh.getVertexArray());
    // For example, indexCount 900 with a 1200-byte buffer of 16-bit indices (600 held) draws only
    // 600.
    glDrawElements(primitive, static_cast<GLsizei>(std::min(indexCount, held)), mesh.getIndexType(), nullptr);
    return true;
}

const std::vector<uint8_t>& RendererGL::activeVertexConstants() const
{
    return activeShaderGL->getVertexShaderData();
}

bool RendererGL::submitBatch(bool alone)
{
    const auto& matrices = batch.getMatrices();
    // A lone draw uses the plain texture program with one matrix; otherwise the batch program
    // reads the whole block.
    auto* program = static_cast<ShaderGL*>(alone ? textureProgram.get() : batchProgram.get());
    // A single zero-initialised scratch block shared by every call. Only the first matrices.size()
    // matrices are overwritten, so there must be no more than MAX_DRAWS of them.
    static std::vector<uint8_t> block(BATCH_BLOCK_BYTES);
    std::memcpy(block.data(), matrices.data(), matrices.size() * sizeof(Matrix4));
    ConstantSlot slot;
    if (!constantStream.write(block.data(), alone ? sizeof(Matrix4) : block.size(), slot))
    {
        log("Failed to write OpenGL shader constants");
        return false;
    }
    glBindVertexArray(batchVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertexBuffer);
    // Re-specifying with GL_STREAM_DRAW gives each submit a fresh store, so earlier draws keep
    // their own data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.getVertices().size() * sizeof(BatchVertex)),
                 batch.getVertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The element target reaches batchIndexBuffer through the bound batch vertex array, which is
    // why the array is bound first.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.getIndices().size() * sizeof(uint16_t)),
                 batch.getIndices().data(), GL_STREAM_DRAW);
    glUseProgram(program->getProgramId());
    bindConstants(ShaderGL::VERTEX_CONSTANTS_BINDING, slot);
    // The indices are 16-bit, so one batch can address at most 65536 vertices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.getIndices().size()), GL_UNSIGNED_SHORT, nullptr);
    // Restores the active program so later direct draws use it; the constant binding changed here
    // is already tracked in boundConstants.
    glUseProgram(activeShaderGL ? activeShaderGL->getProgramId() : 0);
    return true;
}

bool RendererGL::createBatchResources()
{
    // Names are made only when missing, so a second init reuses them.
    if (!batchVertexArray)
        glGenVertexArrays(1, &batchVertexArray);
    if (!batchVertexBuffer)
        glGenBuffers(1, &batchVertexBuffer);
    if (!batchIndexBuffer)
        glGenBuffers(1, &batchIndexBuffer);
    if (!batchVertexArray || !batchVertexBuffer || !batchIndexBuffer)
    {
        log("Failed to create OpenGL vertex buffer");
        return false;
    }
    struct Attribute
    {
        GLuint location;
        GLint components;
        GLenum type;
        GLboolean normalised;
        std::size_t offset;
    };
    // Offsets come from BatchVertex with a stride of sizeof(BatchVertex), so the layout follows
    // the struct; the matrix index goes in as one float.
    static constexpr Attribute layout[] = {
        {ShaderGL::POSITION_LOCATION, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, position)},
        {ShaderGL::COLOR_LOCATION, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(BatchVertex, color)},
        {ShaderGL::TEXCOORD0_LOCATION, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, texCoord)},
        {ShaderGL::MATRIX_INDEX_LOCATION, 1, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, matrixIndex)},
    };
    glBindVertexArray(batchVertexArray);
    // Binding the index buffer while the array is bound records it in the array, which submitBatch
    // relies on.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertexBuffer);
    for (const Attribute& attribute : layout)
    {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.components, attribute.type, attribute.normalised,
                              sizeof(BatchVertex), reinterpret_cast<const void*>(attribute.offset));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void RendererGL::releaseBatchResources()
{
    if (batchVertexArray)
        glDeleteVertexArrays(1, &batchVertexArray);
    if (batchVertexBuffer)
        glDeleteBuffers(1, &batchVertexBuffer);
    if (batchIndexBuffer)
        glDeleteBuffers(1, &batchIndexBuffer);
    batchVertexArray = batchVertexBuffer = batchIndexBuffer = 0;
}

std::vector<uint8_t> RendererGL::readPixels(uint32_t& width, uint32_t& height)
{
    // flush runs first so draws that are still gathered reach the back buffer before the read.
    flush();
    width = static_cast<uint32_t>(toPixels(size.width));
    height = static_cast<uint32_t>(toPixels(size.height));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * height);
    // A zero-sized window gives an empty vector, which saveScreenshot treats as failure.
    if (bottomUp.empty())
        return bottomUp;

    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    // Always reads the default framebuffer, even with a render target active, and then restores
    // the previous read binding.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));

    // OpenGL reads the bottom row first; pictures are top row first.
    std::vector<uint8_t> topDown(bottomUp.size());
    for (uint32_t row = 0; row < height; ++row)
        std::memcpy(topDown.data() + row * rowBytes, bottomUp.data() + (height - 1 - row) * rowBytes,
                    rowBytes);
    return topDown;
}

bool RendererGL::saveScreenshot(const std::string& filename)
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels = readPixels(width, height);
    if (pixels.empty())
        return false;
    // The pitch is width*4 because the rows are tightly packed RGBA.
    return writeScreenshot(filename, pixels.data(), width, height, static_cast<std::size_t>(width) * 4);
}
} // namespace tessel::video
