/*
 * Implements the base renderer, which validates, counts and orders draws and keeps the binding
 * state, while every device action goes through virtual hooks that do nothing here. drawMesh
 * checks a draw, then either gathers it into the shared DrawBatch or flushes that batch and
 * submits the draw alone, so draws reach the device in the order they were made. Each binder
 * except bindShader, and also clear and present, flushes the batch first, because gathered draws
 * must use the state that was active when they were made. The factories allocate through the new*
 * hooks and return null when the resource's init fails.
 */
#include "tessel/video/Renderer.h"

#include "tessel/scene/Camera.h"
#include "tessel/video/DrawBatch.h"
#include "tessel/video/DrawObserver.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/RenderTarget.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"

#include "tessel/core/Assert.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/ProgramNames.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tessel::video
{
Renderer::~Renderer() = default;

// Flushes first so gathered draws land before the clear wipes the target; both counters then count
// from this clear, which makes them per-frame figures.
void Renderer::clear()
{
    flush();
    drawCallCount = 0;
    submissionCount = 0;
    clearDevice();
}

// Without the flush, draws still waiting in the batch would be missing from the presented frame.
void Renderer::present()
{
    flush();
    presentFrame();
}

// Stores only the player's choice; waitsForVsync combines it with vsyncAllowed, and applyVsync
// lets a device that needs the verdict ahead pick it up.
void Renderer::setVsync(bool enabled)
{
    vsync = enabled;
    applyVsync();
}

std::shared_ptr<Texture> Renderer::newTexture()
{
    return std::make_shared<Texture>();
}

std::shared_ptr<Shader> Renderer::newShader()
{
    return std::make_shared<Shader>();
}

std::shared_ptr<MeshBuffer> Renderer::newMeshBuffer()
{
    return std::make_shared<MeshBuffer>();
}

std::shared_ptr<RenderTarget> Renderer::newRenderTarget()
{
    return std::make_shared<RenderTarget>();
}

// Each loader follows one pattern: allocate through the overridable new* hook so a back end's own
// class is initialised, and return null when its init fails.
std::shared_ptr<Texture> Renderer::createTexture(const Size2& textureSize, bool dynamic, bool mipmaps)
{
    auto texture = newTexture();
    return texture->init(textureSize, dynamic, mipmaps) ? texture : nullptr;
}

std::shared_ptr<Texture> Renderer::loadTextureFromFile(const std::string& filename, bool dynamic,
                                                       bool mipmaps)
{
    auto texture = newTexture();
    return texture->initFromFile(filename, dynamic, mipmaps) ? texture : nullptr;
}

std::shared_ptr<Texture> Renderer::loadTextureFromPicture(const Picture& picture)
{
    auto texture = newTexture();
    return texture->initFromPicture(picture, false) ? texture : nullptr;
}

std::shared_ptr<Texture> Renderer::loadTextureFromData(const uint8_t* pixels, const Size2& textureSize,
                                                       bool dynamic, bool mipmaps)
{
    auto texture = newTexture();
    return texture->initFromData(pixels, textureSize, dynamic, mipmaps) ? texture : nullptr;
}

// Rebinding the same texture with an unchanged device revision returns at once without flushing.
// If texture A was bound at revision 3 and its device object is now at revision 4, the check fails
// and A is bound again.
bool Renderer::bindTexture(const std::shared_ptr<Texture>& texture, uint32_t layer)
{
    if (layer >= TEXTURE_UNIT_COUNT)
        return false;
    if (isTextureBound(texture, layer))
        return true;
    flush(); // the gathered draws sample the texture bound now
    rememberTextureBinding(texture, layer);
    bindDeviceTexture(texture.get(), layer);
    return true;
}

// The caller checks that layer is below TEXTURE_UNIT_COUNT. A null binding matches on the pointer
// alone, since it has no revision.
bool Renderer::isTextureBound(const std::shared_ptr<Texture>& texture, uint32_t layer) const
{
    return activeTextures[layer] == texture &&
           (!texture || texture->getDeviceRevision() == activeTextureRevisions[layer]);
}

void Renderer::rememberTextureBinding(const std::shared_ptr<Texture>& texture, uint32_t layer)
{
    activeTextures[layer] = texture;
    // Null is remembered with revision 0; isTextureBound never reads it, because a null texture
    // compares by pointer only.
    activeTextureRevisions[layer] = texture ? texture->getDeviceRevision() : 0;
}

std::shared_ptr<Texture> Renderer::getActiveTexture(uint32_t layer) const
{
    return layer < TEXTURE_UNIT_COUNT ? activeTextures[layer] : nullptr;
}

std::shared_ptr<RenderTarget> Renderer::createRenderTarget(const Size2& targetSize, bool depthBuffer)
{
    auto renderTarget = newRenderTarget();
    return renderTarget->init(targetSize, depthBuffer) ? renderTarget : nullptr;
}

// A null target means the back buffer. The same target is skipped without a flush.
bool Renderer::bindRenderTarget(const std::shared_ptr<RenderTarget>& renderTarget)
{
    if (activeRenderTarget == renderTarget)
        return true;
    flush(); // the gathered draws go to the target they were made for
    activeRenderTarget = renderTarget;
    bindDeviceRenderTarget(renderTarget.get());
    return true;
}

std::shared_ptr<Shader> Renderer::loadShaderFromFiles(const std::string& fragmentFile,
                                                      const std::string& vertexFile, uint32_t attributes)
{
    auto shader = newShader();
    return shader->initFromFiles(fragmentFile, vertexFile, attributes) ? shader : nullptr;
}

std::shared_ptr<Shader> Renderer::loadShaderFromMemory(const uint8_t* fragmentData, uint32_t fragmentSize,
                                                       const uint8_t* vertexData, uint32_t vertexSize,
                                                       uint32_t attributes)
{
    auto shader = newShader();
    return shader->initFromMemory(fragmentData, fragmentSize, vertexData, vertexSize, attributes) ? shader
                                                                                                  : nullptr;
}

// Unlike the other binders, this does not flush. gather accepts draws only while textureProgram is
// active, so a draw under any other program flushes in drawMesh before its own submitDraw.
bool Renderer::bindShader(const std::shared_ptr<Shader>& shader)
{
    if (activeShader == shader)
        return true;
    activeShader = shader;
    useDeviceProgram(shader.get());
    return true;
}

// keepEveryCopy must come before init so that init keeps the bytes. Meshes made before an observer
// was set keep none.
std::shared_ptr<MeshBuffer> Renderer::createMeshBuffer(const void* indices, uint32_t indexSize,
                                                       uint32_t indexCount, bool dynamicIndexBuffer,
                                                       const void* vertices, uint32_t vertexSize,
                                                       uint32_t vertexCount, bool dynamicVertexBuffer,
                                                       uint32_t vertexAttributes)
{
    auto meshBuffer = newMeshBuffer();
    if (drawObserver)
        meshBuffer->keepEveryCopy();
    const bool initialised = meshBuffer->init(indices, indexSize, indexCount, dynamicIndexBuffer, vertices,
                                              vertexSize, vertexCount, dynamicVertexBuffer, vertexAttributes);
    return initialised ? meshBuffer : nullptr;
}

// Checked in this order; drawCallCount counts every accepted draw, even on a renderer with no
// device. For a mesh of 6 indices, indexCount 0 (all) or 6 passes and 7 is refused.
bool Renderer::acceptDraw(const std::shared_ptr<MeshBuffer>& meshBuffer, uint32_t indexCount)
{
    if (!activeShader || !meshBuffer)
        return false;
    if (meshBuffer->getVertexAttributes() != activeShader->getVertexAttributes())
        return false;
    if (indexCount > meshBuffer->getIndexCount())
        return false;
    ++drawCallCount;
    return true;
}

// canSubmit runs before acceptDraw, so a draw the device refuses is not counted. Without a device,
// the draw stops here once counted.
bool Renderer::drawMesh(const std::shared_ptr<MeshBuffer>& meshBuffer, uint32_t indexCount, DrawMode drawMode)
{
    if (!canSubmit(meshBuffer.get(), drawMode) || !acceptDraw(meshBuffer, indexCount))
        return false;
    if (!hasDevice())
        return true;
    requireDeviceProgram();
    if (gather(*meshBuffer, indexCount, drawMode))
        return true;
    flush(); // the gathered draws come first
    // Here a count of 0 becomes the buffer's full count; gather was handed the raw value.
    // submissionCount grows only when the device takes the draw.
    if (!submitDraw(*meshBuffer, indexCount ? indexCount : meshBuffer->getIndexCount(), drawMode))
        return false;
    ++submissionCount;
    return true;
}

// activeShader is non-null here because acceptDraw passed. The cache lookup only names the program
// in the log; the assert then fails, since hasDeviceProgram was false.
void Renderer::requireDeviceProgram() const
{
    if (hasDeviceProgram())
        return;
    const auto& cache = theEngine().getCache();
    const std::string name = cache ? cache->getShaderName(*activeShader) : std::string();
    const std::string program =
        name.empty() ? "a program the cache does not keep" : "the program \"" + name + "\"";
    log("A draw with %s, which this renderer did not make: the device has no program to draw it with",
        program.c_str());
    TESSEL_ASSERT(hasDeviceProgram() && "a draw needs a program of the renderer that draws it");
}

// The base has no constants: an empty vector that is never the size of one Matrix4, so gather
// always declines here.
const std::vector<uint8_t>& Renderer::activeVertexConstants() const
{
    static const std::vector<uint8_t> none;
    return none;
}

// A draw is gathered only when batching is on, it uses the texture program, the device can draw
// batches, and the program's vertex constants are exactly one Matrix4; anything else returns false
// so drawMesh submits the draw alone.
bool Renderer::gather(const MeshBuffer& meshBuffer, uint32_t indexCount, DrawMode drawMode)
{
    // Only the texture program's draws, placed by their one matrix, have a batch program.
    if (!batching || !textureProgram || activeShader != textureProgram || !canSubmitBatches())
        return false;
    const std::vector<uint8_t>& vertexConstants = activeVertexConstants();
    if (vertexConstants.size() != sizeof(Matrix4) ||
        !DrawBatch::isGatherable(meshBuffer, indexCount, drawMode))
        return false;
    // Only texture unit 0 takes part; a batch that cannot take this texture or mesh is submitted
    // first, so the new draw starts a fresh batch.
    const Texture* texture = activeTextures[0].get();
    if (!batch.fits(texture, meshBuffer))
        flush();
    Matrix4 matrix;
    std::memcpy(&matrix, vertexConstants.data(), sizeof(Matrix4));
    // Passed on each add, so a change made through setTrimming, which flushes, applies from the
    // next draw.
    batch.setTrimming(trimming);
    // Draws to the back buffer are sized by the renderer's own size, and draws to a bound target
    // by that target's size.
    batch.add(texture, meshBuffer, indexCount, matrix,
              activeRenderTarget ? activeRenderTarget->getSize() : size);
    return true;
}

// After each flush the batch is empty, whether or not submitBatch accepted it; submissionCount
// grows only on acceptance.
void Renderer::flush()
{
    if (batch.isEmpty())
        return;
    // A lone draw goes with the one-draw program and its one matrix: a whole block of matrices
    // would be written for nothing.
    if (submitBatch(batch.getMatrices().size() == 1))
        ++submissionCount;
    batch.clear();
}

// The drawing-free renderer writes nothing and reports success.
bool Renderer::saveScreenshot(const std::string& /*filename*/)
{
    return true;
}

// Rows are repacked to a tight width*4 stride before encoding. With width 3, packedRowBytes is 12;
// a device stride of 16 copies 12 of each 16 bytes. A stride below 12 is refused.
bool Renderer::writeScreenshot(const std::string& filename, const uint8_t* pixels, uint32_t width,
                               uint32_t height, std::size_t rowBytes)
{
    const std::size_t packedRowBytes = static_cast<std::size_t>(width) * 4;
    if (!pixels || packedRowBytes == 0 || height == 0 || rowBytes < packedRowBytes)
        return false;
    std::vector<uint8_t> opaque(packedRowBytes * height);
    for (uint32_t row = 0; row < height; ++row)
        std::memcpy(opaque.data() + row * packedRowBytes, pixels + row * rowBytes, packedRowBytes);
    // Pixels are four bytes each, so every fourth byte from index 3 is alpha.
    for (std::size_t alpha = 3; alpha < opaque.size(); alpha += 4)
        opaque[alpha] = 255;
    // Encoded in memory and moved into place whole, so a crash never leaves a torn picture over
    // the last good one. The harness, the one taker of screenshots, says which could not be written.
    std::string encoded;
    // stb hands over the encoded PNG in chunks; each chunk is appended to the string passed as
    // context.
    const auto append = [](void* context, void* data, int bytes)
    {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(bytes));
    };
    // stbi_write_png_to_func returns 0 on failure, and nothing is written then.
    if (stbi_write_png_to_func(append, &encoded, static_cast<int>(width), static_cast<int>(height), 4,
                               opaque.data(), static_cast<int>(packedRowBytes)) == 0)
        return false;
    return writeOutputFile(filename, encoded);
}

// The drawing-free renderer has no device, so it makes its programs here.
bool Renderer::init(const Size2& newSize, bool isFullscreen)
{
    size = newSize;
    fullscreen = isFullscreen;
    // A device renderer makes its programs once its device exists.
    if (!hasDevice())
        registerBuiltInPrograms();
    return true;
}

// Program sources are ignored: an empty shader is loaded with the requested attributes, so
// attribute checks in acceptDraw still apply.
std::shared_ptr<Shader> Renderer::makeBuiltInProgram(BuiltInProgram /*program*/, uint32_t attributes)
{
    // A program that draws nothing: sprites and labels load, and draws are validated, exactly as
    // on a device.
    return loadShaderFromMemory(nullptr, 0, nullptr, 0, attributes);
}

// textureProgram is kept even without a cache, so gathering still knows it. The colour program
// lives only in the cache and is dropped when there is none.
void Renderer::registerBuiltInPrograms()
{
    const auto& cache = theEngine().getCache();
    textureProgram = makeBuiltInProgram(BuiltInProgram::TEXTURE, VertexPCT::ATTRIBUTES);
    if (textureProgram && cache)
        cache->setShader(PROGRAM_TEXTURE, textureProgram);
    if (auto colour = makeBuiltInProgram(BuiltInProgram::COLOR, VertexPC::ATTRIBUTES); colour && cache)
        cache->setShader(PROGRAM_COLOR, colour);
}

// Clears every remembered binding so the next bind of any resource reaches the device, instead of
// being skipped as already bound.
void Renderer::forgetBindings()
{
    activeTextures = {};
    activeTextureRevisions = {};
    activeShader.reset();
    useDeviceProgram(nullptr);
    activeRenderTarget.reset();
}

// Tests the box's centre, moved to screen space, against the window grown by the box's half size,
// rotated and scaled by the transform.
bool Renderer::isInView(const Matrix4& transform, const AABB2& boundingBox, scene::Camera& camera) const
{
    const Vector2 extent = boundingBox.max - boundingBox.min;
    const Vector2 centre = boundingBox.min + extent * 0.5F;

    const Vector2& contentScale = camera.getContentScale();
    const Vector2 scaled = extent * camera.getZoom();
    // Half the box's size after zoom and content scale; these are screen pixels for the reach
    // tests below.
    const Vector2 half(scaled.x * contentScale.x * 0.5F, scaled.y * contentScale.y * 0.5F);

    const Vector4 worldCentre = transform.transformPoint(Vector3(centre.x, centre.y, 0.0F));
    const Vector2 screen = camera.convertWorldToScreen(Vector3(worldCentre.x, worldCentre.y, worldCentre.z));

    const float t00 = transform.m[0];
    const float t01 = transform.m[1];
    const float t10 = transform.m[4];
    const float t11 = transform.m[5];
    // Each max equals |a·hx| + |b·hy|, the widest reach of the turned half box along one axis.
    // With the identity transform and half (5, 3), rx is 5 and ry is 3.
    const float rx = std::max(std::fabs(t00 * half.x - t10 * half.y), std::fabs(t10 * half.y + t00 * half.x));
    const float ry = std::max(std::fabs(t01 * half.x - t11 * half.y), std::fabs(t11 * half.y + t01 * half.x));

    // With a width of 800 and rx of 5, a centre at screen x 803 counts as in view and one at 806
    // does not.
    return -rx <= screen.x && screen.x <= size.width + rx && -ry <= screen.y && screen.y <= size.height + ry;
}

Vector2 Renderer::windowToClipSpace(const Vector2& position) const
{
    // In an 800×600 window, (0, 0) maps to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1,
    // -1). A zero width or height divides by zero.
    return {2.0F * position.x / size.width - 1.0F, 2.0F * (size.height - position.y) / size.height - 1.0F};
}
} // namespace tessel::video
