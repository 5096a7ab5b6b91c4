#include "tessel/scene/Sprite.h"

#include "tessel/core/Cache.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/Engine.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/video/DrawProtocol.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Texture.h"

#include <algorithm>
#include <cmath>

namespace tessel::scene
{
namespace
{
constexpr uint16_t QUAD_INDICES[6] = {0, 1, 2, 1, 3, 2};

struct SheetFrame
{
    Rectangle rectangle;
    bool rotated = false;
    Size2 sourceSize;
    Vector2 offset;
    Vector2 pivot{0.5F, 0.5F};
};

// Reads the keys of a sprite sheet, refusing the whole sheet at the first key that is missing or
// holds a value it cannot use, with a log line naming the file and the key.
class SheetReader
{
public:
    explicit SheetReader(const std::string& sheetFilename) : filename(sheetFilename) {}

    bool readMeta(const rapidjson::Value& root, Size2& textureSize, std::string& image)
    {
        const rapidjson::Value* meta = object(root, "meta", "meta");
        const rapidjson::Value* size = meta ? object(*meta, "size", "meta.size") : nullptr;
        int32_t width = 0;
        int32_t height = 0;
        if (!size || !readInt(*size, "w", "meta.size.w", 1, width) ||
            !readInt(*size, "h", "meta.size.h", 1, height))
            return false;
        const auto found = meta->FindMember("image");
        if (found == meta->MemberEnd() || !found->value.IsString())
            return refuse("meta.image");
        textureSize = Size2(static_cast<float>(width), static_cast<float>(height));
        image.assign(found->value.GetString(), found->value.GetStringLength());
        return true;
    }

    bool readFrames(const rapidjson::Value& root, std::vector<SheetFrame>& frames)
    {
        const auto found = root.FindMember("frames");
        if (found == root.MemberEnd() || !found->value.IsArray())
            return refuse("frames");
        frames.reserve(found->value.Size());
        for (rapidjson::SizeType i = 0; i < found->value.Size(); ++i)
        {
            SheetFrame frame;
            if (!readFrame(found->value[i], "frames[" + std::to_string(i) + "]", frame))
                return false;
            frames.push_back(frame);
        }
        return true;
    }

private:
    bool readFrame(const rapidjson::Value& value, const std::string& path, SheetFrame& frame)
    {
        if (!value.IsObject())
            return refuse(path);
        const rapidjson::Value* rectangle = object(value, "frame", path + ".frame");
        if (!rectangle)
            return false;
        int32_t x = 0;
        int32_t y = 0;
        int32_t w = 0;
        int32_t h = 0;
        if (!readInt(*rectangle, "x", path + ".frame.x", INT32_MIN, x) ||
            !readInt(*rectangle, "y", path + ".frame.y", INT32_MIN, y) ||
            !readInt(*rectangle, "w", path + ".frame.w", 0, w) ||
            !readInt(*rectangle, "h", path + ".frame.h", 0, h))
            return false;
        frame.rectangle = Rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                    static_cast<float>(h));

        const auto rotated = value.FindMember("rotated");
        if (rotated == value.MemberEnd() || !rotated->value.IsBool())
            return refuse(path + ".rotated");
        frame.rotated = rotated->value.GetBool();

        const rapidjson::Value* source = object(value, "sourceSize", path + ".sourceSize");
        int32_t sourceWidth = 0;
        int32_t sourceHeight = 0;
        if (!source || !readInt(*source, "w", path + ".sourceSize.w", 0, sourceWidth) ||
            !readInt(*source, "h", path + ".sourceSize.h", 0, sourceHeight))
            return false;
        frame.sourceSize = Size2(static_cast<float>(sourceWidth), static_cast<float>(sourceHeight));

        const rapidjson::Value* trim = object(value, "spriteSourceSize", path + ".spriteSourceSize");
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        if (!trim || !readInt(*trim, "x", path + ".spriteSourceSize.x", INT32_MIN, offsetX) ||
            !readInt(*trim, "y", path + ".spriteSourceSize.y", INT32_MIN, offsetY))
            return false;
        frame.offset = Vector2(static_cast<float>(offsetX), static_cast<float>(offsetY));

        // Older TexturePacker and Aseprite write no pivot; the centre is what they mean.
        if (value.HasMember("pivot"))
        {
            const rapidjson::Value* pivot = object(value, "pivot", path + ".pivot");
            if (!pivot || !readNumber(*pivot, "x", path + ".pivot.x", frame.pivot.x) ||
                !readNumber(*pivot, "y", path + ".pivot.y", frame.pivot.y))
                return false;
        }
        return true;
    }

    const rapidjson::Value* object(const rapidjson::Value& parent, const char* key, const std::string& path)
    {
        const auto found = parent.FindMember(key);
        if (found == parent.MemberEnd() || !found->value.IsObject())
        {
            refuse(path);
            return nullptr;
        }
        return &found->value;
    }

    bool readInt(const rapidjson::Value& parent, const char* key, const std::string& path, int32_t minimum,
                 int32_t& result)
    {
        const auto found = parent.FindMember(key);
        if (found == parent.MemberEnd() || !found->value.IsInt() || found->value.GetInt() < minimum)
            return refuse(path);
        result = found->value.GetInt();
        return true;
    }

    bool readNumber(const rapidjson::Value& parent, const char* key, const std::string& path, float& result)
    {
        const auto found = parent.FindMember(key);
        if (found == parent.MemberEnd() || !found->value.IsNumber())
            return refuse(path);
        result = static_cast<float>(found->value.GetDouble());
        return std::isfinite(result) || refuse(path);
    }

    bool refuse(const std::string& path)
    {
        log("Sprite sheet %s: \"%s\" is missing or invalid", filename.c_str(), path.c_str());
        return false;
    }

    const std::string& filename;
};

// The image a sheet names, as found here: tools on Windows write absolute paths, and a sheet whose
// image was renamed beside it (sheet.json with sheet.png, the packers' own convention) still finds it.
std::string sheetImageName(const std::string& sheetFilename, const std::string& image)
{
    const std::string named = FileSystem::getLocalName(image);
    const auto& fileSystem = theEngine().getFileSystem();
    if (!fileSystem || !fileSystem->getPath(named).empty())
        return named;
    const std::string sibling = sheetFilename.substr(0, sheetFilename.rfind('.')) + ".png";
    if (sibling == named || fileSystem->getPath(sibling).empty())
        return named;
    log("Sprite sheet %s: image %s not found, using %s", sheetFilename.c_str(), named.c_str(),
        sibling.c_str());
    return sibling;
}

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

bool Sprite::initFromFile(const std::string& filename, bool mipmaps)
{
    frameCount = 0;
    pictureBox.reset();
    frameVertices.clear();
    frameMeshBuffers.clear();
    currentFrame = 0;
    size = Size2();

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
        addFrame(Rectangle(0.0F, 0.0F, size.width, size.height), size, false, size, Vector2(),
                 Vector2(0.5F, 0.5F));
    }

    // The untrimmed pictures where their pivots place them: with centred pivots, the size around the origin.
    setBoundingBox(frameCount > 0 ? pictureBox : AABB2(Vector2(), Vector2()));

    const auto& cache = theEngine().getCache();
    shader = cache ? cache->getShader("shaderTexture") : nullptr;
    if (!shader)
    {
        log("Sprite %s: no program \"shaderTexture\" to draw it with", filename.c_str());
        return false;
    }
    uniformIndex = 0;
    return true;
}

bool Sprite::loadSpriteSheet(const std::string& filename, bool mipmaps)
{
    rapidjson::Document document;
    if (!loadJsonFile(filename, document))
        return false;

    SheetReader reader(filename);
    if (!document.IsObject())
    {
        log("Sprite sheet %s: the top level is not an object", filename.c_str());
        return false;
    }
    Size2 textureSize;
    std::string image;
    std::vector<SheetFrame> frames;
    if (!reader.readMeta(document, textureSize, image) || !reader.readFrames(document, frames))
        return false;

    // A missing image is logged by the cache; the sheet still loads and the sprite draws nothing.
    const auto& cache = theEngine().getCache();
    texture = cache ? cache->getTexture(sheetImageName(filename, image), false, mipmaps) : nullptr;

    frameVertices.reserve(frames.size());
    frameMeshBuffers.reserve(frames.size());
    for (const SheetFrame& frame : frames)
    {
        size.width = std::max(size.width, frame.sourceSize.width);
        size.height = std::max(size.height, frame.sourceSize.height);
        addFrame(frame.rectangle, textureSize, frame.rotated, frame.sourceSize, frame.offset, frame.pivot);
    }
    return true;
}

void Sprite::addFrame(const Rectangle& rectangle, const Size2& textureSize, bool rotated,
                      const Size2& sourceSize, const Vector2& offset, const Vector2& pivot)
{
    frameVertices.push_back(
        buildFrameVertices(rectangle, textureSize, rotated, sourceSize, offset, pivot, color));

    const auto& renderer = theEngine().getRenderer();
    // A frame whose buffer could not be made is still counted; drawing skips it.
    frameMeshBuffers.push_back(renderer ? renderer->createMeshBuffer(QUAD_INDICES, sizeof(uint16_t), 6, false,
                                                                     frameVertices.back().data(),
                                                                     sizeof(video::VertexPCT), 4, true,
                                                                     video::VertexPCT::ATTRIBUTES)
                                        : nullptr);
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

void Sprite::play(bool repeatAnimation, float interval)
{
    repeat = repeatAnimation;
    frameInterval = interval;
    if (playing || frameCount <= 1)
        return;
    playing = true;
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
    opacity = newOpacity >= 0.0F ? std::min(newOpacity, 1.0F) : 0.0F;
    updateVertexColors();
}

void Sprite::updateVertexColors()
{
    const Color faded(color.r, color.g, color.b, static_cast<uint8_t>(static_cast<float>(color.a) * opacity));
    for (std::size_t i = 0; i < frameVertices.size(); ++i)
    {
        for (auto& vertex : frameVertices[i])
            vertex.color = faded;
        if (frameMeshBuffers[i])
            frameMeshBuffers[i]->uploadVertices(frameVertices[i].data(), 4);
    }
}

void Sprite::drawSelf()
{
    Node::drawSelf();
    if (currentFrame >= frameCount)
        return;
    video::DrawProtocol::Item item;
    item.texture = texture;
    item.shader = shader;
    item.uniformIndex = uniformIndex;
    item.meshBuffer = frameMeshBuffers[currentFrame];
    video::DrawProtocol::draw(*this, item);
}
} // namespace tessel::scene
