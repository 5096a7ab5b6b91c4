/*
 * Turns a JSON sprite sheet into a SpriteSheet. load parses the document through the engine's file
 * system, then SheetReader checks the meta block (texture size and image name) and after it every
 * frame, and sheetImageName looks the image up in the file system. Each reader step returns false
 * at the first bad key, after refuse has logged that key's path, so a single bad frame drops the
 * whole sheet and load returns null.
 */
#include "tessel/scene/SpriteSheet.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

#include <cmath>
#include <cstdint>

namespace tessel::scene
{
namespace
{
// Reads the keys of a sprite sheet, refusing the whole sheet at the first key that is missing or
// holds a value it cannot use, with a log line naming the file and the key.
class SheetReader
{
public:
    explicit SheetReader(const std::string& sheetFilename) : filename(sheetFilename) {}

    // Width and height must be at least 1. The image must be a string of any length, and an empty
    // one is handled later by sheetImageName. The outputs are written only once every check has
    // passed.
    bool readMeta(const rapidjson::Value& root, Size2& textureSize, std::string& image)
    {
        const rapidjson::Value* meta = object(root, "meta", "meta");
        const rapidjson::Value* size = meta ? object(*meta, "size", "meta.size") : nullptr;
        int32_t width = 0;
        int32_t height = 0;
        if (!size || !readInt(*size, "w", "meta.size.w", 1, width) ||
            !readInt(*size, "h", "meta.size.h", 1, height))
            return false;
        // meta cannot be null here: size is null whenever meta is, and the check above has already
        // returned in that case.
        const auto found = meta->FindMember("image");
        if (found == meta->MemberEnd() || !found->value.IsString())
            return refuse("meta.image");
        textureSize = Size2(static_cast<float>(width), static_cast<float>(height));
        // Copying with the explicit length keeps the whole string, even if it holds embedded NUL
        // characters.
        image.assign(found->value.GetString(), found->value.GetStringLength());
        return true;
    }

    bool readFrames(const rapidjson::Value& root, std::vector<SpriteSheet::Frame>& frames)
    {
        const auto found = root.FindMember("frames");
        if (found == root.MemberEnd() || !found->value.IsArray())
            return refuse("frames");
        // The size is checked before the reserve below, so an array of, say, 5000 entries is
        // refused without allocating space for them.
        if (found->value.Size() > SpriteSheet::MAX_FRAMES)
        {
            log("Sprite sheet %s: %s frames, more than the %s a sheet may hold; not loaded", filename.c_str(),
                groupDigits(found->value.Size()).c_str(), groupDigits(SpriteSheet::MAX_FRAMES).c_str());
            return false;
        }
        frames.reserve(found->value.Size());
        for (rapidjson::SizeType i = 0; i < found->value.Size(); ++i)
        {
            SpriteSheet::Frame frame;
            // The path, such as "frames[3]", prefixes every key that is logged, for example
            // "frames[3].frame.w". On failure the frames read so far stay in the vector, but load
            // throws the sheet away.
            if (!readFrame(found->value[i], "frames[" + std::to_string(i) + "]", frame))
                return false;
            frames.push_back(frame);
        }
        return true;
    }

private:
    bool readFrame(const rapidjson::Value& value, const std::string& path, SpriteSheet::Frame& frame)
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
        // A minimum of INT32_MIN accepts any int for x and y, while w and h may be zero but not
        // negative.
        if (!readInt(*rectangle, "x", path + ".frame.x", INT32_MIN, x) ||
            !readInt(*rectangle, "y", path + ".frame.y", INT32_MIN, y) ||
            !readInt(*rectangle, "w", path + ".frame.w", 0, w) ||
            !readInt(*rectangle, "h", path + ".frame.h", 0, h))
            return false;
        frame.rectangle = Rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                    static_cast<float>(h));

        const auto rotated = value.FindMember("rotated");
        // The key is required, and it must be a JSON boolean: 0 or 1 is refused.
        if (rotated == value.MemberEnd() || !rotated->value.IsBool())
            return refuse(path + ".rotated");
        frame.rotated = rotated->value.GetBool();

        // Both source dimensions may be zero, but neither may be negative.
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

    // Logs through refuse and returns null, so callers only return false and do not log a second
    // time.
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
        // rapidjson's IsInt is false for a value written as a decimal, so "w": 12.5 or 12.0 is
        // refused along with anything below the minimum.
        if (found == parent.MemberEnd() || !found->value.IsInt() || found->value.GetInt() < minimum)
            return refuse(path);
        result = found->value.GetInt();
        return true;
    }

    // Accepts integers and decimals alike, since GetDouble reads both.
    bool readNumber(const rapidjson::Value& parent, const char* key, const std::string& path, float& result)
    {
        const auto found = parent.FindMember(key);
        if (found == parent.MemberEnd() || !found->value.IsNumber())
            return refuse(path);
        result = static_cast<float>(found->value.GetDouble());
        // A double beyond float range, such as 1e39, becomes infinite when cast and is refused.
        return std::isfinite(result) || refuse(path);
    }

    // Always returns false, so callers can write return refuse(path).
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
    // An empty name is logged but does not fail the sheet: it loads with an empty image filename.
    if (image.empty())
    {
        log("Sprite sheet %s names no image; it draws nothing", sheetFilename.c_str());
        return {};
    }
    const std::string named = FileSystem::getContainedName(image, "Sprite sheet " + sheetFilename);
    const auto& fileSystem = theEngine().getFileSystem();
    // The contained name is kept as it is when it is empty, when there is no file system, or when
    // the file system finds it.
    if (named.empty() || !fileSystem || !fileSystem->getPath(named).empty())
        return named;
    // The sheet's name up to its last dot, plus .png: "anims/hero.json" gives "anims/hero.png",
    // and a name with no dot, "hero", gives "hero.png".
    const std::string sibling = sheetFilename.substr(0, sheetFilename.rfind('.')) + ".png";
    // When the sibling is the same name or is also missing, the named image is returned as it is,
    // even though it was not found.
    if (sibling == named || fileSystem->getPath(sibling).empty())
        return named;
    log("Sprite sheet %s: image %s not found, using %s", sheetFilename.c_str(), named.c_str(),
        sibling.c_str());
    return sibling;
}
} // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::load(const std::string& filename)
{
    rapidjson::Document document;
    if (!loadJsonFile(theEngine().getFileSystem().get(), filename, document))
        return nullptr;
    if (!document.IsObject())
    {
        log("Sprite sheet %s: the top level is not an object", filename.c_str());
        return nullptr;
    }

    auto sheet = std::make_shared<SpriteSheet>();
    SheetReader reader(filename);
    std::string image;
    // Short-circuit order: frames are read only after meta is valid, and the half-filled sheet is
    // dropped on either failure.
    if (!reader.readMeta(document, sheet->textureSize, image) || !reader.readFrames(document, sheet->frames))
        return nullptr;
    // The image lookup runs only for a sheet that passed every check.
    sheet->imageFilename = sheetImageName(filename, image);
    return sheet;
}
} // namespace tessel::scene
