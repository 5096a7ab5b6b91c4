/*
 * Builds a level from its file. init reads the file, creates finish points, checkpoints, enemies
 * and objects as children, and keeps them in lists by kind. It then links each entity to the
 * target id named in its entry. Ids are resolved only after everything is built, so an entry may
 * name one that comes later. countItems counts items from a file without building anything.
 */
#include "entities/Level.h"

#include "entities/CheckPoint.h"
#include "entities/Direction.h"
#include "entities/Enemy.h"
#include "entities/FinishPoint.h"
#include "entities/Object.h"
#include "entities/ObjectKinds.h"
#include "level/LevelFile.h"
#include "tessel/core/Log.h"

#include <algorithm>

// A level file's facings become directions as they are.
static_assert(Grimvale::FACING_LEFT == Grimvale::DIRECTION_LEFT &&
                  Grimvale::FACING_RIGHT == Grimvale::DIRECTION_RIGHT,
              "a level file's facings are the entities' directions");

namespace Grimvale
{
std::shared_ptr<Level> Level::create(const std::string& fileName, const std::weak_ptr<GameWorld>& scene)
{
    auto level = std::make_shared<Level>(fileName, scene);
    // Null only when the file could not be opened.
    return level->init() ? level : nullptr;
}

Level::Level(const std::string& initFileName, const std::weak_ptr<GameWorld>& owner)
    : fileName(initFileName), scene(owner)
{
}

Level::~Level() = default;

bool Level::init()
{
    // Loaded before the file is read, since enemies and objects are looked up in these
    // definitions.
    definitions.load();
    const LevelFile file = LevelFile::read(fileName);
    if (file.status == LevelFile::Status::OPEN_FAILED)
        return false;
    if (file.status != LevelFile::Status::LOADED)
        return true; // not a level, or one refused whole: it exists without content

    // Stays false for files that open but do not load.
    loaded = true;
    bounds = {file.leftBound, file.bottomBound, file.rightBound, file.topBound};
    spawnPosition = file.spawnPosition;
    spawnDirection = file.spawnDirection;

    Registry registry;
    Connections connections;
    // Build order matters for duplicate ids. The registry keeps the first entity of an id, so
    // finish points win over checkpoints, then enemies, then objects.
    buildFinishPoints(file, registry, connections);
    buildCheckPoints(file, registry, connections);
    wayPoints = file.wayPoints;
    buildEnemies(file, registry, connections);
    buildObjects(file, registry, connections);

    for (const auto& [entity, targetId] : connections)
    {
        const auto target = registry.find(targetId);
        // A target id that names no entity leaves the connection unset.
        if (target != registry.end())
            entity->setConnectedEntity(target->second);
    }
    return true;
}

void Level::place(const std::shared_ptr<Entity>& entity, uint32_t entityId, Registry& registry)
{
    addChild(entity);
    registry.emplace(entityId, entity); // the first entity of an id stays its target
    entities.push_back(entity);
}

void Level::buildFinishPoints(const LevelFile& file, Registry& registry, Connections& connections)
{
    for (const auto& entry : file.finishPoints)
    {
        auto finishPoint = FinishPoint::create(entry.id, scene);
        if (!finishPoint)
            continue;
        // Finish points and checkpoints take only a position from the file, with no rotation,
        // scale, flip or depth.
        finishPoint->setInitialState(entry.position, 0.0F, tessel::Vector2(1.0F, 1.0F), false, false, 0.0F);
        finishPoints.push_back(finishPoint);
        place(finishPoint, entry.id, registry);
        if (entry.connectedEntityId)
            connections.emplace_back(finishPoint, *entry.connectedEntityId);
    }
}

void Level::buildCheckPoints(const LevelFile& file, Registry& registry, Connections& connections)
{
    for (const auto& entry : file.checkPoints)
    {
        auto checkPoint =
            CheckPoint::create(entry.id, static_cast<int32_t>(entry.order), entry.direction, scene);
        if (!checkPoint)
            continue;
        checkPoint->setInitialState(entry.position, 0.0F, tessel::Vector2(1.0F, 1.0F), false, false, 0.0F);
        checkPoints.push_back(checkPoint);
        place(checkPoint, entry.id, registry);
        if (entry.connectedEntityId)
            connections.emplace_back(checkPoint, *entry.connectedEntityId);
    }
    // The sort is stable, so checkpoints with equal order keep their file order. For example,
    // orders 3, 1, 2 give rank 0 to order 1, rank 1 to order 2 and rank 2 to order 3.
    std::stable_sort(checkPoints.begin(), checkPoints.end(),
                     [](const std::shared_ptr<CheckPoint>& left, const std::shared_ptr<CheckPoint>& right)
                     { return left->getOrder() < right->getOrder(); });
    // Looked up each time one is reached: a walk over all would make a run quadratic in their count.
    for (std::size_t rank = 0; rank < checkPoints.size(); ++rank)
        checkPointRanks.emplace(checkPoints[rank].get(), rank);
}

std::size_t Level::getCheckPointRank(const CheckPoint* checkPoint) const
{
    const auto found = checkPointRanks.find(checkPoint);
    // A checkpoint from outside this level gets checkPoints.size(), which ranks it after all of
    // this level's checkpoints.
    return found == checkPointRanks.end() ? checkPoints.size() : found->second;
}

void Level::buildEnemies(const LevelFile& file, Registry& registry, Connections& connections)
{
    for (const auto& entry : file.enemies)
    {
        const auto definition = definitions.getEnemyDefinition(entry.enemyDefinitionId);
        if (!definition)
        {
            // A missing definition is logged with the entry index and skipped. An enemy whose
            // creation fails is skipped without a log.
            tessel::log("%s, \"enemies\" element %u: enemy definition %d does not exist; enemy left out",
                        fileName.c_str(), entry.index, entry.enemyDefinitionId);
            continue;
        }
        auto enemy = Enemy::create(entry.id, definition, scene);
        if (!enemy)
            continue;
        const Placement& placement = entry.placement;
        enemy->setInitialState(placement.position, placement.rotationInRadians(), placement.scale,
                               placement.flipX, placement.flipY, 0.0F);
        enemies.push_back(enemy);
        place(enemy, entry.id, registry);
        if (entry.connectedEntityId)
            connections.emplace_back(enemy, *entry.connectedEntityId);
    }
}

void Level::buildObjects(const LevelFile& file, Registry& registry, Connections& connections)
{
    for (const auto& entry : file.objects)
    {
        const auto definition = definitions.getObjectDefinition(entry.objectDefinitionId);
        if (!definition)
        {
            tessel::log("%s, \"objects\" element %u: object definition %d does not exist; object left out",
                        fileName.c_str(), entry.index, entry.objectDefinitionId);
            continue;
        }
        auto object = makeObject(entry, definition);
        if (!object)
            continue;
        const Placement& placement = entry.placement;
        object->setInitialState(placement.position, placement.rotationInRadians(), placement.scale,
                                placement.flipX, placement.flipY, entry.depth);
        // The file's zOrder goes straight to the node's z.
        object->setZ(entry.zOrder);
        if (!entry.label.empty())
            object->setLabel(entry.label);
        if (entry.connectedEntityId)
            connections.emplace_back(object, *entry.connectedEntityId);
        place(object, entry.id, registry);
        // This counts only objects actually placed. countItems counts every entry with an item
        // definition, so the two differ when an item's creation fails.
        if (definition->type == OBJECT_TYPE_ITEM)
            ++itemCount;
    }
}

std::size_t Level::countItems(const LevelFile& file, const Definitions& definitions)
{
    // Entries with an unknown definition do not count.
    return static_cast<std::size_t>(
        std::count_if(file.objects.begin(), file.objects.end(),
                      [&definitions](const ObjectEntry& entry)
                      {
                          const auto definition = definitions.getObjectDefinition(entry.objectDefinitionId);
                          return definition && definition->type == OBJECT_TYPE_ITEM;
                      }));
}

std::shared_ptr<Object> Level::makeObject(const ObjectEntry& entry,
                                          const std::shared_ptr<const ObjectDefinition>& definition)
{
    // The object's class is chosen by its definition's type through ObjectKinds.
    return ObjectKinds::forType(definition->type).make(entry.id, definition, entry.physicsEnabled, scene);
}
} // namespace Grimvale
