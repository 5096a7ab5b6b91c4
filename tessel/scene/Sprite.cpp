/*
 * Loads a single image as one frame, or a JSON sprite sheet as many, and builds a four-vertex quad
 * with its own mesh buffer for each frame. Drawing submits the current frame's buffer. Animation
 * runs through an engine update callback that play adds and that stop or the end of a
 * non-repeating run removes; update turns accumulated time into whole frame steps. Colour and
 * opacity are baked into every frame's vertices and re-uploaded whenever either changes.
 */
#include "tessel/scene/Sprite.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/DrawProtocol.h"
#include "tessel/scene/SpriteSheet.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Texture.h"

#include <algorithm>
#include <cmath>

namespace tessel::scene
{
namespace
{
// Two triangles over the quad's four vertices in the order built below.
constexpr uint16_t QUAD_INDICES[6] = {0, 1, 2, 1, 3, 2};

Sprite::FrameVertices buildFrameVertices(const Rectangle& rectangle, const Size2& textureSize, bool rotated,
                                         const Size2& sourceSize, const Vector2& offset, const Vector2& pivot,
                                         const Color& color)
{
    const float x = rectangle.x;
    const float y = rectangle.y;
    const float w = rectangle.width;
    const float h = rectangle.height;
    const float textureWidth = textureSize.width;
    const float textureHeight = textureSize.height;

    // Sheets measure y downwards, the pivot included: (0.5, 1) is the bottom centre.
    const float left = offset.x - sourceSize.width * pivot.x;
    // A 100x80 untrimmed frame with pivot (0.5, 0.5) and zero offset gives left -50 and bottom 80
    // - 80 - 0 - 40 = -40, so the quad spans -50..50 by -40..40. A larger offset.y moves it down.
    const float bottom = sourceSize.height - h - offset.y - (1.0F - pivot.y) * sourceSize.height;

    Sprite::FrameVertices vertices;
    vertices[0].position = Vector3(left, bottom, 0.0F);
    vertices[1].position = Vector3(left + w, bottom, 0.0F);
    vertices[2].position = Vector3(left, bottom + h, 0.0F);
    vertices[3].position = Vector3(left + w, bottom + h, 0.0F);
    if (rotated)
    {
        // Stored turned a quarter clockwise, occupying h x w texels.
        vertices[0].texCoord = Vector2(x / textureWidth, y / textureHeight);
        vertices[1].texCoord = Vector2(x / textureWidth, (y + w) / textureHeight);
        vertices[2].texCoord = Vector2((x + h) / textureWidth, y / textureHeight);
        vertices[3].texCoord = Vector2((x + h) / textureWidth, (y + w) / textureHeight);
    }
    else
    {
        // The lower vertices take v from the rectangle's larger y, since sheet rectangles count
        // rows from the top.
        vertices[0].texCoord = Vector2(x / textureWidth, (y + h) / textureHeight);
        vertices[1].texCoord = Vector2((x + w) / textureWidth, (y + h) / textureHeight);
        vertices[2].texCoord = Vector2(x / textureWidth, y / textureHeight);
        vertices[3].texCoord = Vector2((x + w) / textureWidth, y / textureHeight);
    }
    for (auto& vertex : vertices)
        vertex.color = color;
    return vertices;
}
} // namespace

Sprite::Sprite() : updateCallback(std::make_shared<UpdateCallback>())
{
    updateCallback->callback = [this](float delta) { update(delta); };
}

Sprite::~Sprite()
{
    theEngine().removeUpdateCallback(updateCallback);
}

std::shared_ptr<Sprite> Sprite::createFromFile(const std::string& filename, bool mipmaps)
{
    auto sprite = std::make_shared<Sprite>();
    return sprite->initFromFile(filename, mipmaps) ? sprite : nullptr;
}

// Clears all frame state first, so the sprite can be initialised again.
bool Sprite::initFromFile(const std::string& filename, bool mipmaps)
{
    frameCount = 0;
    pictureBox.reset();
    frameVertices.clear();
    frameMeshBuffers.clear();
    currentFrame = 0;
    size = Size2();

    // Only an extension equal to json takes the sheet path; anything else is loaded as a single
    // texture.
    if (FileSystem::getExtension(filename) == "json")
    {
        if (!loadSpriteSheet(filename, mipmaps))
            return false;
    }
    else
    {
        const auto& cache = theEngine().getCache();
        texture = cache ? cache->getTexture(filename, false, mipmaps) : nullptr;
        if (!texture)
            return false;
        size = texture->getSize();
        // The whole image becomes one centred frame, untrimmed and unrotated.
        addFrame(Rectangle(0.0F, 0.0F, size.width, size.height), size, false, size, Vector2(),
                 Vector2(0.5F, 0.5F));
    }

    // The untrimmed pictures where their pivots place them: with centred pivots, the size around the origin.
    setBoundingBox(frameCount > 0 ? pictureBox : AABB2(Vector2(), Vector2()));

    const auto& cache = theEngine().getCache();
    shader = cache ? cache->getShader(video::PROGRAM_TEXTURE) : nullptr;
    if (!shader)
    {
        log("Sprite %s: no program \"%s\" to draw it with", filename.c_str(), video::PROGRAM_TEXTURE);
        return false;
    }
    uniformIndex = 0;
    return true;
}

bool Sprite::loadSpriteSheet(const std::string& filename, bool mipmaps)
{
    const auto sheet = SpriteSheet::load(filename);
    if (!sheet)
        return false;

    // A missing or refused image is logged; the sheet still loads and the sprite draws nothing.
    const auto& cache = theEngine().getCache();
    const std::string& image = sheet->getImageFilename();
    texture = cache && !image.empty() ? cache->getTexture(image, false, mipmaps) : nullptr;

    const auto& frames = sheet->getFrames();
    frameVertices.reserve(frames.size());
    frameMeshBuffers.reserve(frames.size());
    for (const SpriteSheet::Frame& frame : frames)
    {
        // The sprite size becomes the largest source width and height over all frames, starting
        // from the zero size set in initFromFile.
        size.width = std::max(size.width, frame.sourceSize.width);
        size.height = std::max(size.height, frame.sourceSize.height);
        addFrame(frame.rectangle, sheet->getTextureSize(), frame.rotated, frame.sourceSize, frame.offset,
                 frame.pivot);
    }
    return true;
}

void Sprite::addFrame(const Rectangle& rectangle, const Size2& textureSize, bool rotated,
                      const Size2& sourceSize, const Vector2& offset, const Vector2& pivot)
{
    // Built with the current colour; opacity is applied only through updateVertexColors.
    frameVertices.push_back(
        buildFrameVertices(rectangle, textureSize, rotated, sourceSize, offset, pivot, color));

    const auto& renderer = theEngine().getRenderer();
    // A frame whose buffer could not be made is still counted; drawing skips it.
    frameMeshBuffers.push_back(renderer ? renderer->createMeshBuffer(QUAD_INDICES, sizeof(uint16_t), 6, false,
                                                                     frameVertices.back().data(),
                                                                     sizeof(video::VertexPCT), 4, true,
                                                                     video::VertexPCT::ATTRIBUTES)
                                        : nullptr);
    // Same extent buildFrameVertices gives an untrimmed frame: 100x80 with a centred pivot adds
    // (-50, -40) and (50, 40).
    pictureBox.insertPoint(Vector2(-sourceSize.width * pivot.x, -(1.0F - pivot.y) * sourceSize.height));
    pictureBox.insertPoint(Vector2((1.0F - pivot.x) * sourceSize.width, pivot.y * sourceSize.height));
    ++frameCount;
}

void Sprite::update(float delta)
{
    if (!playing || frameCount == 0)
        return;
    timeSinceLastFrame += delta;
    if (!std::isfinite(timeSinceLastFrame))
    {
        timeSinceLastFrame = 0.0F; // a broken clock must not poison the frame arithmetic
        return;
    }

    // Whole intervals passed, counted at once rather than looped, so a long pause or a tiny interval
    // cannot stall the frame; the comparison stays strict. A non-positive interval steps once per update.
    double steps = 1.0;
    if (frameInterval > 0.0F)
    {
        // Interval 0.25 with 0.9 accumulated gives 3 steps and about 0.15 left. With exactly 0.75,
        // the remainder is 0, so only 2 steps are taken and 0.25 is kept.
        steps = std::floor(static_cast<double>(timeSinceLastFrame) / frameInterval);
        if (steps > 0.0 && !(timeSinceLastFrame - static_cast<float>(steps) * frameInterval > 0.0F))
            steps -= 1.0;
        if (!(steps > 0.0))
            return;
        timeSinceLastFrame -= static_cast<float>(steps) * frameInterval;
    }
    else
    {
        timeSinceLastFrame = 0.0F;
    }

    if (repeat)
    {
        // Wraps around: with 5 frames, frame 3 plus 4 steps gives 7 mod 5 = 2.
        const double advanced =
            std::fmod(static_cast<double>(currentFrame) + steps, static_cast<double>(frameCount));
        currentFrame = static_cast<uint32_t>(advanced);
    }
    else
    {
        const double advanced =
            std::min(static_cast<double>(currentFrame) + steps, static_cast<double>(frameCount));
        currentFrame = static_cast<uint32_t>(advanced);
        if (currentFrame + 1 >= frameCount)
            finishAnimation();
    }
}

void Sprite::finishAnimation()
{
    currentFrame = frameCount > 0 ? frameCount - 1 : 0;
    playing = false;
    theEngine().removeUpdateCallback(updateCallback);
}

// repeat and interval are stored even when already playing, or when there are fewer than two
// frames, in which case playback never starts.
void Sprite::play(bool repeatAnimation, float interval)
{
    repeat = repeatAnimation;
    frameInterval = interval;
    if (playing || frameCount <= 1)
        return;
    playing = true;
    // Playback restarts from frame 0 only when the previous run stopped on the last frame.
    if (currentFrame >= frameCount - 1)
    {
        currentFrame = 0;
        timeSinceLastFrame = 0.0F;
    }
    theEngine().addUpdateCallback(updateCallback);
}

void Sprite::stop(bool resetAnimation)
{
    if (playing)
    {
        playing = false;
        theEngine().removeUpdateCallback(updateCallback);
    }
    if (resetAnimation)
        reset();
}

void Sprite::reset()
{
    playing = false;
    currentFrame = 0;
    timeSinceLastFrame = 0.0F;
}

void Sprite::setColor(const Color& newColor)
{
    color = newColor;
    updateVertexColors();
}

void Sprite::setOpacity(float newOpacity)
{
    // Clamped to [0, 1]; NaN becomes 0.
    opacity = newOpacity >= 0.0F ? std::min(newOpacity, 1.0F) : 0.0F;
    updateVertexColors();
}

void Sprite::updateVertexColors()
{
    // Alpha is scaled and truncated: 255 at opacity 0.5 gives 127.
    const Color faded(color.r, color.g, color.b, static_cast<uint8_t>(static_cast<float>(color.a) * opacity));
    for (std::size_t i = 0; i < frameVertices.size(); ++i)
    {
        for (auto& vertex : frameVertices[i])
            vertex.color = faded;
        // Frames without a buffer keep the new colours only in their stored vertices.
        if (frameMeshBuffers[i])
            frameMeshBuffers[i]->uploadVertices(frameVertices[i].data(), 4);
    }
}

void Sprite::drawSelf()
{
    Node::drawSelf();
    // Draws nothing when there are no frames.
    if (currentFrame >= frameCount)
        return;
    DrawProtocol::Item item;
    item.texture = texture;
    item.shader = shader;
    item.uniformIndex = uniformIndex;
    item.meshBuffer = frameMeshBuffers[currentFrame];
    DrawProtocol::draw(*this, item);
}
} // namespace tessel::scene
