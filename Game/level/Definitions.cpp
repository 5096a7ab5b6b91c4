/*
 * Loads the definitions JSON into three id-keyed tables of shared, read-only entries: depth
 * layers, enemies and objects. `load` resolves and parses the file, then reads the "layers",
 * "enemies" and "objects" arrays in that order, each through `requireArray`, so a missing or
 * oversized array empties only its own table. Each element is read by a JsonElementReader that
 * keeps its first problem. An element with any problem, including one in its nested "body", is
 * reported to `problems` and skipped while the rest still load. Entries go in by `emplace`, so the
 * first element of an id stays and later duplicates are dropped without a report.
 */
#include "level/Definitions.h"

#include "level/JsonElementReader.h"
#include "level/JsonFile.h"
#include "physics/Physics.h"
#include "tessel/core/FileSystem.h"

namespace Grimvale
{
namespace
{
// Builds the message prefix for one element, e.g. `definitions.json, "enemies" element 2`; readers
// use it as their `where`.
std::string describeElement(const std::string& fileName, const char* array, rapidjson::SizeType index)
{
    return fileName + ", \"" + array + "\" element " + std::to_string(index);
}

// Sizes of bodies are written in pixels and kept in world units.
void readBodyShape(JsonElementReader& body, BodyDefinition& definition)
{
    // `shape` keeps the definition's prior value when absent, but absent sizes become 0 whatever
    // the defaults were; a width of 64 pixels becomes 64 / PIXELS_PER_UNIT units.
    definition.shape = body.optionalInt("shape", definition.shape);
    definition.width = body.optionalNumber("width", 0.0F) / PIXELS_PER_UNIT;
    definition.height = body.optionalNumber("height", 0.0F) / PIXELS_PER_UNIT;
    definition.radius = body.optionalNumber("radius", 0.0F) / PIXELS_PER_UNIT;
}

// Reads the optional "body" of an element; false (with `problem` set) when it is malformed.
template <typename ReadBody>
bool readBody(JsonElementReader& element, const std::string& where, ReadBody&& readKeys, std::string& problem)
{
    // An absent body is no problem and leaves the definition's defaults. A non-object "body" also
    // gives null here, but `optionalObject` has already refused the outer reader, so the caller's
    // `isAccepted` check catches it while this returns true.
    const rapidjson::Value* bodyValue = element.optionalObject("body");
    if (!bodyValue)
        return true;
    // The nested reader's `where` ends in `, "body"`, so its messages name the nested key.
    JsonElementReader body(*bodyValue, where + ", \"body\"");
    readKeys(body);
    // Copied even when accepted, in which case it is empty.
    problem = body.getProblem();
    return body.isAccepted();
}

template <typename T> void insertFirst(Definitions::Table<T>& table, std::shared_ptr<T> entry)
{
    // The id is copied before the pointer is moved into the map.
    const int32_t id = entry->id;
    // `emplace` does nothing when the id is already present, so the later entry is discarded
    // without a report.
    table.emplace(id, std::move(entry)); // keeps the entry read first
}
} // namespace

// Tables and problems are not cleared, so a second call keeps entries already present under an id
// and appends its own problems.
void Definitions::load(const std::string& fileName)
{
    rapidjson::Document document;
    // `readJsonFile` reports its own failure into `problems`; on any status other than LOADED
    // nothing else is read.
    if (readJsonFile(fileName, resolveDataFile(fileName), document, problems) != JsonFileStatus::LOADED)
        return;
    // `findArray` would also give null for a non-object root, but then each of the three arrays
    // would be reported missing; this gives one message instead.
    if (!document.IsObject())
    {
        problems.report(fileName + ": the root is not an object");
        return;
    }
    // This order is also the order of the reported problems.
    readLayers(document, fileName);
    readEnemies(document, fileName);
    readObjects(document, fileName);
}

// Null both when the key is missing or not an array (reported here) and when it holds more than
// MAX_ENTRIES (reported by `isWithinCap`); the caller then skips the whole array. An empty array
// yields an empty table with no problem.
const rapidjson::Value* Definitions::requireArray(const rapidjson::Value& root, const char* key,
                                                  const std::string& fileName)
{
    const rapidjson::Value* array = findArray(root, key);
    if (!array)
        problems.report(fileName + ": \"" + key + "\" is missing or not an array");
    else if (!isWithinCap(*array, MAX_ENTRIES, fileName + ", \"" + key + "\"", problems))
        return nullptr;
    return array;
}

void Definitions::readLayers(const rapidjson::Value& root, const std::string& fileName)
{
    const rapidjson::Value* layers = requireArray(root, "layers", fileName);
    if (!layers)
        return;
    // Counts every element, skipped ones included, so messages give the element's position in the
    // file.
    rapidjson::SizeType index = 0;
    for (const auto& element : layers->GetArray())
    {
        JsonElementReader reader(element, describeElement(fileName, "layers", index++));
        auto layer = std::make_shared<DepthLayer>();
        layer->name = reader.requiredString("name");
        layer->zOrder = reader.requiredNumber("zOrder");
        layer->id = reader.requiredInt("id");
        // The reader's problem already begins with `where`.
        if (!reader.isAccepted())
        {
            problems.report(reader.getProblem() + "; layer skipped");
            continue;
        }
        insertFirst(depthLayers, std::move(layer));
    }
}

void Definitions::readEnemies(const rapidjson::Value& root, const std::string& fileName)
{
    const rapidjson::Value* enemies = requireArray(root, "enemies", fileName);
    if (!enemies)
        return;
    rapidjson::SizeType index = 0;
    for (const auto& element : enemies->GetArray())
    {
        const std::string where = describeElement(fileName, "enemies", index++);
        JsonElementReader reader(element, where);
        auto enemy = std::make_shared<EnemyDefinition>();
        // Image offsets stay in pixels, unlike body sizes.
        enemy->imageOffset = {reader.optionalNumber("imageOffsetX", 0.0F),
                              reader.optionalNumber("imageOffsetY", 0.0F)};
        std::string bodyProblem;
        // Read before the required keys, so a non-object "body" is the outer reader's first
        // problem; problems inside the body go to the separate `bodyProblem`.
        const bool bodyAccepted = readBody(
            reader, where, [&enemy](JsonElementReader& body) { readBodyShape(body, enemy->bodyDefinition); },
            bodyProblem);
        enemy->hitTexture = tessel::FileSystem::getContainedName(reader.requiredString("hitTexture"), where);
        enemy->texture = tessel::FileSystem::getContainedName(reader.requiredString("texture"), where);
        enemy->speed = reader.requiredNumber("speed");
        enemy->id = reader.requiredInt("id");
        if (!reader.isAccepted() || !bodyAccepted)
        {
            // When the outer element is refused, only its problem is reported, so each skipped
            // element gives one line; missing "speed" plus a bad body shape reports only "speed".
            problems.report((reader.isAccepted() ? bodyProblem : reader.getProblem()) + "; enemy skipped");
            continue;
        }
        // Reached only when both keys were present strings, since a missing key already refused
        // the reader above.
        if (enemy->texture.empty() || enemy->hitTexture.empty())
        {
            problems.report(where + ": a texture names no file in the resource folders; enemy skipped");
            continue;
        }
        insertFirst(enemyDefinitions, std::move(enemy));
    }
}

void Definitions::readObjects(const rapidjson::Value& root, const std::string& fileName)
{
    const rapidjson::Value* objects = requireArray(root, "objects", fileName);
    if (!objects)
        return;
    rapidjson::SizeType index = 0;
    for (const auto& element : objects->GetArray())
    {
        const std::string where = describeElement(fileName, "objects", index++);
        JsonElementReader reader(element, where);
        auto object = std::make_shared<ObjectDefinition>();
        object->imageOffset = {reader.optionalNumber("imageOffsetX", 0.0F),
                               reader.optionalNumber("imageOffsetY", 0.0F)};
        // `type` keeps the ObjectDefinition default when absent.
        object->type = reader.optionalInt("type", object->type);
        object->collision = reader.optionalBool("collision", false);
        object->destructible = reader.optionalBool("destructible", false);
        object->movable = reader.optionalBool("movable", false);
        object->melting = reader.optionalBool("melting", false);
        object->sticky = reader.optionalBool("sticky", false);
        object->animation = reader.optionalString("animation", {});
        // Read as written, not divided by PIXELS_PER_UNIT as body sizes are.
        object->size = {reader.optionalNumber("width", 0.0F), reader.optionalNumber("height", 0.0F)};
        // `visible` defaults to true; every other flag defaults to false.
        object->visible = reader.optionalBool("visible", true);
        std::string bodyProblem;
        const bool bodyAccepted = readBody(
            reader, where,
            [&object](JsonElementReader& body)
            {
                BodyDefinition& definition = object->bodyDefinition;
                readBodyShape(body, definition);
                // Object bodies also read `sensor`, `mask` and `friction`, each falling back to
                // the value already in the definition.
                definition.sensor = body.optionalBool("sensor", definition.sensor);
                // The mask is read as a signed 32-bit integer and reinterpreted: -1 gives all 32
                // bits set, while a value above 2147483647 refuses the body as out of range.
                definition.mask =
                    static_cast<uint32_t>(body.optionalInt("mask", static_cast<int32_t>(definition.mask)));
                definition.friction = body.optionalNumber("friction", definition.friction);
            },
            bodyProblem);
        object->texture = tessel::FileSystem::getContainedName(reader.requiredString("texture"), where);
        object->id = reader.requiredInt("id");
        if (!reader.isAccepted() || !bodyAccepted)
        {
            problems.report((reader.isAccepted() ? bodyProblem : reader.getProblem()) + "; object skipped");
            continue;
        }
        if (object->texture.empty())
        {
            problems.report(where + ": \"texture\" names no file in the resource folders; object skipped");
            continue;
        }
        insertFirst(objectDefinitions, std::move(object));
    }
}

// Null for an unknown id; LevelChecker relies on this to find definition ids that name nothing.
std::shared_ptr<const ObjectDefinition> Definitions::getObjectDefinition(int32_t id) const
{
    const auto found = objectDefinitions.find(id);
    return found != objectDefinitions.end() ? found->second : nullptr;
}

std::shared_ptr<const EnemyDefinition> Definitions::getEnemyDefinition(int32_t id) const
{
    const auto found = enemyDefinitions.find(id);
    return found != enemyDefinitions.end() ? found->second : nullptr;
}
} // namespace Grimvale
