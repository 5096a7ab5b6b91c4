/*
 * Turns one level's JSON file into a LevelFile. read resolves the path, parses the file, and
 * refuses a root that is not an object or any array past its cap; readContent then fills the
 * bounds and each array in a fixed order. ArrayWalker gives every array element its own
 * JsonElementReader, so an element that fails is reported and dropped while the rest of its array
 * still loads. Every function writes into the same LevelFile, whose problems list gathers every
 * report. The level ends REFUSED when no spawn point survives.
 */
#include "level/LevelFile.h"

#include "level/JsonElementReader.h"
#include "level/JsonFile.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"

namespace Grimvale
{
namespace
{
// Walks one array of the root, handing each element to `readElement` with a reader that names
// it; an element the reader refuses is reported and left out.
class ArrayWalker
{
public:
    ArrayWalker(const rapidjson::Value& initRoot, LevelFile& initLevel) : root(initRoot), level(initLevel) {}

    // False when the key is absent or holds no array.
    template <typename ReadElement> bool walk(const char* key, bool required, ReadElement&& readElement)
    {
        // Asked apart from findArray so that an optional array that is absent stays silent, while
        // one that is present but is no array is still reported.
        const bool present = root.HasMember(key);
        const rapidjson::Value* array = findArray(root, key);
        if (!array)
        {
            if (required || present)
                level.problems.report(level.fileName + ": \"" + key + "\" is missing or not an array");
            return false;
        }
        // The index counts every element, refused ones too, so the index kept in each entry and
        // named in each report is the element's place in the file's array.
        rapidjson::SizeType index = 0;
        for (const auto& element : array->GetArray())
        {
            JsonElementReader reader(element,
                                     level.fileName + ", \"" + key + "\" element " + std::to_string(index));
            readElement(reader, index++);
            // The walker, not the callback, reports a refusal, once per element, even when the
            // callback returned early on it.
            if (!reader.isAccepted())
                level.problems.report(reader.getProblem() + "; element skipped");
        }
        // True as soon as the key holds an array, even an empty one or one whose elements were all
        // refused.
        return true;
    }

private:
    const rapidjson::Value& root;
    LevelFile& level;
};

struct ArrayCap
{
    const char* key;
    std::size_t cap;
};

// In the order the arrays are read.
constexpr ArrayCap ARRAY_CAPS[] = {
    {"spawnPoints", LevelFile::MAX_SPAWN_POINTS}, {"finishPoints", LevelFile::MAX_FINISH_POINTS},
    {"checkPoints", LevelFile::MAX_CHECK_POINTS}, {"wayPoints", LevelFile::MAX_WAY_POINTS},
    {"enemies", LevelFile::MAX_ENEMIES},          {"objects", LevelFile::MAX_OBJECTS}};

// A level built without the arrays past their caps would be another level than the one written,
// so such a level is refused whole; every array past its cap is named.
bool isWithinCaps(const rapidjson::Value& root, LevelFile& level)
{
    // The loop does not stop at the first array past its cap: with 150 spawn points and 20 000
    // objects, both arrays are named before the level is refused.
    bool within = true;
    for (const ArrayCap& arrayCap : ARRAY_CAPS)
    {
        const rapidjson::Value* array = findArray(root, arrayCap.key);
        // An absent key, or one that holds no array, passes here; walk reports it later.
        if (!array || array->Size() <= arrayCap.cap)
            continue;
        level.problems.report(level.fileName + ", \"" + arrayCap.key + "\" has " +
                              tessel::groupDigits(array->Size()) + " elements, more than the " +
                              tessel::groupDigits(arrayCap.cap) +
                              " a level may have; the level is not loaded");
        within = false;
    }
    return within;
}

tessel::Vector2 readPosition(JsonElementReader& reader)
{
    return {reader.requiredNumber("positionX"), reader.requiredNumber("positionY")};
}

// The caller's isAccepted check throws the placement away when any of these fields failed.
Placement readPlacement(JsonElementReader& reader)
{
    Placement placement;
    placement.position = readPosition(reader);
    placement.rotation = reader.requiredNumber("rotation");
    placement.scale = {reader.requiredNumber("scaleX"), reader.requiredNumber("scaleY")};
    placement.flipX = reader.requiredBool("flipX");
    placement.flipY = reader.requiredBool("flipY");
    return placement;
}

void readBounds(const rapidjson::Value& root, LevelFile& level)
{
    JsonElementReader reader(root, level.fileName);
    level.leftBound = reader.optionalNumber("leftBound", 0.0F);
    level.bottomBound = reader.optionalNumber("bottomBound", 0.0F);
    level.rightBound = reader.optionalNumber("rightBound", 0.0F);
    level.topBound = reader.optionalNumber("topBound", 0.0F);
    // The bounds are kept only as a whole. If, say, only topBound is not a number, all four fall
    // back to 0 rather than mixing read and default values.
    if (!reader.isAccepted())
    {
        level.problems.report(reader.getProblem() + "; bounds ignored");
        level.leftBound = level.bottomBound = level.rightBound = level.topBound = 0.0F;
    }
}

void readContent(const rapidjson::Value& root, LevelFile& level)
{
    // Bounds come first, then the arrays in the order of ARRAY_CAPS, so reports come out in that
    // order.
    readBounds(root, level);
    ArrayWalker walker(root, level);

    walker.walk("spawnPoints", true,
                [&level](JsonElementReader& reader, uint32_t index)
                {
                    // flipX stays empty when it is absent, which leaves the earlier spawn
                    // direction as it was.
                    SpawnPointEntry spawnPoint{index, readPosition(reader), reader.presentBool("flipX")};
                    if (!reader.isAccepted())
                        return;
                    // Each accepted spawn point overwrites the position, so the last one wins:
                    // with points at x 100 and then x 500, the level starts at x 500.
                    level.spawnPosition = spawnPoint.position;
                    if (spawnPoint.flipX)
                        level.spawnDirection = *spawnPoint.flipX ? FACING_LEFT : FACING_RIGHT;
                    level.spawnPoints.push_back(spawnPoint);
                });

    walker.walk("finishPoints", true,
                [&level](JsonElementReader& reader, uint32_t index)
                {
                    FinishPointEntry finishPoint;
                    finishPoint.index = index;
                    finishPoint.id = reader.optionalUnsigned("id", 0);
                    finishPoint.position = readPosition(reader);
                    finishPoint.connectedEntityId = reader.presentUnsigned("connectedEntityId");
                    if (reader.isAccepted())
                        level.finishPoints.push_back(finishPoint);
                });

    // Records whether the array exists at all. Its absence is no problem because the array is
    // optional.
    level.hasCheckPoints =
        walker.walk("checkPoints", false,
                    [&level](JsonElementReader& reader, uint32_t index)
                    {
                        CheckPointEntry checkPoint;
                        checkPoint.index = index;
                        checkPoint.id = reader.optionalUnsigned("id", 0);
                        checkPoint.order = reader.optionalUnsigned("order", 0);
                        // A missing flipX faces right here, unlike a spawn point, where a missing
                        // flipX changes nothing.
                        checkPoint.direction =
                            reader.optionalBool("flipX", false) ? FACING_LEFT : FACING_RIGHT;
                        checkPoint.position = readPosition(reader);
                        checkPoint.connectedEntityId = reader.presentUnsigned("connectedEntityId");
                        if (reader.isAccepted())
                            level.checkPoints.push_back(checkPoint);
                    });

    walker.walk("wayPoints", true,
                [&level](JsonElementReader& reader, uint32_t /*index*/)
                {
                    // The element index is not kept; a way point holds only its order and its
                    // position.
                    const uint32_t order = reader.requiredUnsigned("order");
                    const tessel::Vector2 position = readPosition(reader);
                    if (reader.isAccepted())
                        level.wayPoints.emplace_back(position, order);
                });

    level.hasEnemies = walker.walk("enemies", false,
                                   [&level](JsonElementReader& reader, uint32_t index)
                                   {
                                       EnemyEntry enemy;
                                       enemy.index = index;
                                       enemy.id = reader.optionalUnsigned("id", 0);
                                       enemy.enemyDefinitionId = reader.requiredInt("enemyDefinitionId");
                                       enemy.placement = readPlacement(reader);
                                       enemy.connectedEntityId = reader.presentUnsigned("connectedEntityId");
                                       if (reader.isAccepted())
                                           level.enemies.push_back(enemy);
                                   });

    walker.walk("objects", true,
                [&level](JsonElementReader& reader, uint32_t index)
                {
                    ObjectEntry object;
                    object.index = index;
                    object.id = reader.optionalUnsigned("id", 0);
                    object.objectDefinitionId = reader.requiredInt("objectDefinitionId");
                    object.physicsEnabled = reader.optionalBool("physicsEnabled", true);
                    object.depth = reader.optionalNumber("depth", 0.0F);
                    object.placement = readPlacement(reader);
                    object.zOrder = reader.requiredNumber("zOrder");
                    object.connectedEntityId = reader.presentUnsigned("connectedEntityId");
                    // A bad label is held apart from the reader so that it does not refuse the
                    // object.
                    std::string labelProblem;
                    object.label = reader.extraString("label", {}, labelProblem);
                    if (!reader.isAccepted())
                        return;
                    // Reported only once the object is accepted, so a refused object yields one
                    // report rather than two.
                    if (!labelProblem.empty())
                        level.problems.report(labelProblem + "; label ignored");
                    level.objects.push_back(object);
                });
}
} // namespace

LevelFile LevelFile::read(const std::string& fileName)
{
    LevelFile level;
    level.fileName = fileName;
    // A name that exists as a regular file is used as given; anything else is looked up as a data
    // file.
    level.path = tessel::FileSystem::isRegularFile(fileName) ? fileName : resolveDataFile(fileName);

    rapidjson::Document document;
    switch (readJsonFile(fileName, level.path, document, level.problems))
    {
    case JsonFileStatus::OPEN_FAILED:
    // A file too large to read is treated like one that cannot be opened.
    case JsonFileStatus::TOO_LARGE:
        level.status = Status::OPEN_FAILED;
        return level;
    case JsonFileStatus::PARSE_FAILED:
        level.status = Status::PARSE_FAILED;
        // The parse error code is kept as a number, so the caller can describe it.
        level.parseError = static_cast<unsigned>(document.GetParseError());
        return level;
    case JsonFileStatus::LOADED:
        break;
    }
    if (!document.IsObject())
    {
        level.status = Status::BAD_ROOT;
        level.problems.report(fileName + ": the root is not an object");
        return level;
    }
    // Runs before any element is read, so a refused level holds no elements from its arrays.
    if (!isWithinCaps(document, level))
    {
        level.status = Status::REFUSED;
        return level;
    }
    // Single refused elements leave the status LOADED; only the spawn-point check below can still
    // change it.
    level.status = Status::LOADED;
    readContent(document, level);
    // Without one the runners would start wherever the origin happens to lie.
    if (level.spawnPoints.empty())
    {
        // Reached whether the array was missing or all of its elements were refused. The other
        // arrays stay filled, but the status forbids play.
        level.status = Status::REFUSED;
        level.problems.report(fileName + ": the level has no spawn point; it is not loaded");
    }
    return level;
}
} // namespace Grimvale
