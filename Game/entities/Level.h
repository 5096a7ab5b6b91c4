#pragma once

#include "entities/Direction.h"
#include "level/Definitions.h"
#include "level/WayPoint.h"
#include "tessel/math/Vector2.h"
#include "tessel/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Grimvale
{
class CheckPoint;
class Enemy;
class Entity;
class FinishPoint;
class GameWorld;
class Object;
struct LevelFile;
struct ObjectEntry;

// The limits of a level as written in its file, pixels.
struct LevelBounds
{
    float left = 0.0F;
    float bottom = 0.0F;
    float right = 0.0F;
    float top = 0.0F;
};

// The node of a running level: builds every entity of a level file as its child and keeps the
// lists the game scene needs. The lists are filled once; restarting resets the entities instead.
class Level : public tessel::scene::Node
{
public:
    // Empty when the file cannot be opened; a file that is not JSON, or a level the reader refuses
    // (past a cap, no spawn point), gives an empty level.
    // The scene's physics world must exist already: bodies are made while building.
    static std::shared_ptr<Level> create(const std::string& fileName, const std::weak_ptr<GameWorld>& scene);

    Level(const std::string& initFileName, const std::weak_ptr<GameWorld>& owner);
    ~Level() override;

    bool init();

    const std::string& getFileName() const { return fileName; }
    const tessel::Vector2& getSpawnPosition() const { return spawnPosition; }
    int32_t getSpawnDirection() const { return spawnDirection; }
    const std::vector<std::shared_ptr<CheckPoint>>& getCheckPoints() const { return checkPoints; }
    // Where a checkpoint of this level stands in getCheckPoints(); its size for any other.
    std::size_t getCheckPointRank(const CheckPoint* checkPoint) const;
    const std::vector<std::shared_ptr<FinishPoint>>& getFinishPoints() const { return finishPoints; }
    const std::vector<WayPoint>& getWayPoints() const { return wayPoints; }
    const std::vector<std::shared_ptr<Enemy>>& getEnemies() const { return enemies; }
    const std::vector<std::shared_ptr<Entity>>& getEntities() const { return entities; }
    const LevelBounds& getBounds() const { return bounds; }
    const Definitions& getDefinitions() const { return definitions; }
    // The items (the gems a run collects) the level was built with.
    std::size_t getItemCount() const { return itemCount; }
    // The items a level file holds, without building it (for menus that show a level's gems): its
    // objects whose definition is of the item kind, as many as a level built from it holds.
    static std::size_t countItems(const LevelFile& file, const Definitions& definitions);
    // False for the empty level of a file that is not a level (not JSON, or not an object) or of
    // one the reader refuses.
    bool hasContent() const { return loaded; }

private:
    using Registry = std::map<uint32_t, std::shared_ptr<Entity>>;
    using Connections = std::vector<std::pair<std::shared_ptr<Entity>, uint32_t>>;

    void buildFinishPoints(const LevelFile& file, Registry& registry, Connections& connections);
    void buildCheckPoints(const LevelFile& file, Registry& registry, Connections& connections);
    void buildEnemies(const LevelFile& file, Registry& registry, Connections& connections);
    void buildObjects(const LevelFile& file, Registry& registry, Connections& connections);
    std::shared_ptr<Object> makeObject(const ObjectEntry& entry,
                                       const std::shared_ptr<const ObjectDefinition>& definition);
    void place(const std::shared_ptr<Entity>& entity, uint32_t entityId, Registry& registry);

    std::string fileName;
    std::weak_ptr<GameWorld> scene;
    int32_t spawnDirection = DIRECTION_RIGHT;
    tessel::Vector2 spawnPosition;
    std::vector<std::shared_ptr<FinishPoint>> finishPoints;
    std::vector<std::shared_ptr<CheckPoint>> checkPoints;
    std::unordered_map<const CheckPoint*, std::size_t> checkPointRanks;
    std::vector<WayPoint> wayPoints;
    Definitions definitions;
    LevelBounds bounds;
    std::vector<std::shared_ptr<Entity>> entities;
    bool loaded = false;
    std::vector<std::shared_ptr<Enemy>> enemies;
    std::size_t itemCount = 0;
};
} // namespace Grimvale
