#pragma once

#include "tessel/math/AABB2.h"
#include "tessel/math/Color.h"
#include "tessel/math/Matrix4.h"
#include "tessel/math/Size2.h"
#include "tessel/math/Vector2.h"
#include "tessel/video/DrawBatch.h"
#include "tessel/video/VertexFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::scene
{
class Camera;
}

namespace tessel::video
{
class DrawObserver;
class MeshBuffer;
class Picture;
class RenderTarget;
class Shader;
class Texture;

constexpr uint32_t TEXTURE_UNIT_COUNT = 2;

// The one object everything drawn goes through. This base class is a complete renderer that
// records state, validates and counts draws, and produces no pixels; back ends derive from it.
// It also holds what every device back end does alike: the binders' skipping of what is bound,
// the draw's validation, gathering into batches and submission order, the frame's clear and
// present, the vsync rule and the built-in programs. A back end fills in only the device hooks
// (the protected virtuals below "The device's part").
class Renderer
{
public:
    Renderer() = default;
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual void setClearColor(const Color& color) { clearColor = color; }
    virtual Color getClearColor() const { return clearColor; }
    virtual void clear();
    virtual void present();
    // Submits the draws gathered so far.
    virtual void flush();
    virtual std::vector<Size2> getSupportedResolutions() const { return {}; }

    virtual std::shared_ptr<Texture> createTexture(const Size2& textureSize, bool dynamic, bool mipmaps);
    virtual std::shared_ptr<Texture> loadTextureFromFile(const std::string& filename, bool dynamic,
                                                         bool mipmaps);
    // A static texture of a picture decoded ahead.
    std::shared_ptr<Texture> loadTextureFromPicture(const Picture& picture);
    virtual std::shared_ptr<Texture> loadTextureFromData(const uint8_t* pixels, const Size2& textureSize,
                                                         bool dynamic, bool mipmaps);
    virtual bool bindTexture(const std::shared_ptr<Texture>& texture, uint32_t layer);
    virtual std::shared_ptr<Texture> getActiveTexture(uint32_t layer) const;

    virtual std::shared_ptr<RenderTarget> createRenderTarget(const Size2& targetSize, bool depthBuffer);
    virtual bool bindRenderTarget(const std::shared_ptr<RenderTarget>& renderTarget);

    virtual std::shared_ptr<Shader> loadShaderFromFiles(const std::string& fragmentFile,
                                                        const std::string& vertexFile, uint32_t attributes);
    virtual std::shared_ptr<Shader> loadShaderFromMemory(const uint8_t* fragmentData, uint32_t fragmentSize,
                                                         const uint8_t* vertexData, uint32_t vertexSize,
                                                         uint32_t attributes);
    virtual bool bindShader(const std::shared_ptr<Shader>& shader);
    virtual std::shared_ptr<Shader> getActiveShader() const { return activeShader; }

    virtual std::shared_ptr<MeshBuffer> createMeshBuffer(const void* indices, uint32_t indexSize,
                                                         uint32_t indexCount, bool dynamicIndexBuffer,
                                                         const void* vertices, uint32_t vertexSize,
                                                         uint32_t vertexCount, bool dynamicVertexBuffer,
                                                         uint32_t vertexAttributes);
    // Index count 0 draws every index of the buffer.
    virtual bool drawMesh(const std::shared_ptr<MeshBuffer>& meshBuffer, uint32_t indexCount,
                          DrawMode drawMode);

    // Told of every draw a drawable hands over (scene::DrawProtocol tells it). While one listens,
    // meshes made from then on keep a copy of their bytes whatever their size, so that it can
    // read what was drawn; set it before the scene makes its meshes.
    void setDrawObserver(const std::shared_ptr<DrawObserver>& observer) { drawObserver = observer; }
    DrawObserver* getDrawObserver() const { return drawObserver.get(); }

    virtual bool saveScreenshot(const std::string& filename);
    virtual uint32_t getDrawCallCount() const { return drawCallCount; }
    // Draws handed to the device this frame: fewer than the draw calls when a back end gathers
    // several into one; this renderer hands over none.
    uint32_t getSubmissionCount() const { return submissionCount; }
    // Back ends that gather draws into batches do so while this is on (the default); off, every
    // draw is submitted on its own, which paints the same pixels.
    void setBatching(bool enabled)
    {
        flush();
        batching = enabled;
    }
    // Back ends that gather draws also cut sprite quads down to what their pictures can show while
    // this is on (the default); the colours drawn stay the same, the pixels left out kept theirs.
    void setTrimming(bool enabled)
    {
        flush();
        trimming = enabled;
    }
    // Counting the fragments every frame draws (the run report's overdraw) costs the device a
    // little, so it is off until asked for.
    virtual void setFragmentCounting(bool /*counting*/) {}
    // Fragments drawn per screen pixel, on average over the frames counted so far; this renderer
    // draws none.
    virtual double getOverdraw() { return 0.0; }

    virtual bool init(const Size2& newSize, bool isFullscreen);
    virtual void setSize(const Size2& newSize) { size = newSize; }
    virtual void setFullscreen(bool isFullscreen) { fullscreen = isFullscreen; }
    // The player's choice; runs that forbid it go without it whatever it says.
    virtual void setVsync(bool enabled);
    bool isVsync() const { return vsync; }
    // Runs that must go as fast as they can (--no-vsync, --fixed-step) forbid the wait for the
    // display; the engine says so before the renderer's init.
    void setVsyncAllowed(bool allowed) { vsyncAllowed = allowed; }
    // The vsync rule: whether present waits for the display.
    bool waitsForVsync() const { return vsync && vsyncAllowed; }

    int32_t getDriver() const { return driver; }
    const Size2& getSize() const { return size; }
    bool isFullscreen() const { return fullscreen; }

    // Culling: is a node with this world transform and local box on screen through the camera?
    bool isInView(const Matrix4& transform, const AABB2& boundingBox, scene::Camera& camera) const;
    // Window pixels (origin top-left, y down) to -1 ... 1 with y up.
    Vector2 windowToClipSpace(const Vector2& position) const;

protected:
    // The engine's own programs: every renderer makes them at init and keeps them in the cache.
    enum class BuiltInProgram
    {
        TEXTURE,
        COLOR
    };

    // Back ends allocate their own resource classes here; the factories above initialise them.
    virtual std::shared_ptr<Texture> newTexture();
    virtual std::shared_ptr<Shader> newShader();
    virtual std::shared_ptr<MeshBuffer> newMeshBuffer();
    virtual std::shared_ptr<RenderTarget> newRenderTarget();

    // The device's part. The drawing-free renderer has no device and keeps these defaults: its
    // draws stop once validated and counted.
    virtual bool hasDevice() const { return false; }
    // Whether the device can draw this mesh (one of its own kind) as this primitive.
    virtual bool canSubmit(const MeshBuffer* /*meshBuffer*/, DrawMode /*drawMode*/) const { return true; }
    // Whether the active program has its program on the device, i.e. this renderer made it.
    virtual bool hasDeviceProgram() const { return true; }
    // Hands one draw of `indexCount` indices to the device with the active program, textures and
    // constants; false when the device refused.
    virtual bool submitDraw(const MeshBuffer& /*meshBuffer*/, uint32_t /*indexCount*/, DrawMode /*drawMode*/)
    {
        return true;
    }
    // Whether the device has the program that draws several gathered draws at once.
    virtual bool canSubmitBatches() const { return false; }
    // The active program's vertex constants as its next draw would read them.
    virtual const std::vector<uint8_t>& activeVertexConstants() const;
    // Hands the gathered draws (`batch`) to the device as one draw; `alone` when there is only
    // one, which goes with the texture program and its one matrix. False when the device refused.
    virtual bool submitBatch(bool /*alone*/) { return false; }
    virtual void bindDeviceTexture(const Texture* /*texture*/, uint32_t /*layer*/) {}
    virtual void useDeviceProgram(Shader* /*program*/) {}
    // An empty target: the back buffer.
    virtual void bindDeviceRenderTarget(const RenderTarget* /*renderTarget*/) {}
    // Clears the active target to the clear colour.
    virtual void clearDevice() {}
    virtual void presentFrame() {}
    // Tells the device the vsync rule's verdict when it changes, for devices that take it ahead.
    virtual void applyVsync() {}
    // A built-in program from the device's own sources.
    virtual std::shared_ptr<Shader> makeBuiltInProgram(BuiltInProgram program, uint32_t attributes);

    // Makes the built-in programs and keeps them in the cache under their names.
    void registerBuiltInPrograms();
    // The bindings of an earlier device are gone.
    void forgetBindings();
    // Writes a frame read back from the device (top row first, rows rowBytes apart) as PNG, every
    // pixel opaque as the window shows it, whatever alpha the blending left in the back buffer;
    // crash-safe, or into the device or pipe there (writeOutputFile).
    static bool writeScreenshot(const std::string& filename, const uint8_t* pixels, uint32_t width,
                                uint32_t height, std::size_t rowBytes);

    int32_t driver = 0;
    Size2 size;
    bool fullscreen = false;
    bool vsync = true;
    bool vsyncAllowed = true;
    Color clearColor{0, 0, 0, 0};
    std::array<std::shared_ptr<Texture>, TEXTURE_UNIT_COUNT> activeTextures;
    std::array<uint32_t, TEXTURE_UNIT_COUNT> activeTextureRevisions{};
    std::shared_ptr<Shader> activeShader;
    std::shared_ptr<RenderTarget> activeRenderTarget;
    std::shared_ptr<DrawObserver> drawObserver;
    uint32_t drawCallCount = 0;
    uint32_t submissionCount = 0;
    bool batching = true;
    bool trimming = true;
    // The draws gathered for the device, all of the texture program.
    DrawBatch batch;
    std::shared_ptr<Shader> textureProgram;

private:
    // The base validation of a draw: a program, a mesh of its vertex format, no more indices than
    // the mesh holds; counts the draw it accepts.
    bool acceptDraw(const std::shared_ptr<MeshBuffer>& meshBuffer, uint32_t indexCount);
    // A draw the device has no program for is a programming error: it is said and stops the run.
    void requireDeviceProgram() const;
    // Adds a draw of the texture program to the batch (submitting what is gathered first when it
    // does not fit), or says it cannot be gathered.
    bool gather(const MeshBuffer& meshBuffer, uint32_t indexCount, DrawMode drawMode);
    // Binders skip a texture that is bound already, unless its device object was made anew since.
    bool isTextureBound(const std::shared_ptr<Texture>& texture, uint32_t layer) const;
    void rememberTextureBinding(const std::shared_ptr<Texture>& texture, uint32_t layer);
};
} // namespace tessel::video
