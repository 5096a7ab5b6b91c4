#pragma once

#include "level/DepthLayer.h"
#include "level/EnemyDefinition.h"
#include "level/ObjectDefinition.h"
#include "level/ProblemList.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Grimvale
{
constexpr const char* DEFINITIONS_FILE = "definitions.json";

// The object, enemy and depth-layer tables a level reads from the definitions file. The first
// entry of an id wins. A malformed entry is skipped with a log line; the other entries still load.
class Definitions
{
public:
    template <typename T> using Table = std::map<int32_t, std::shared_ptr<const T>>;

    // The most entries each array may hold, far above any game's; a longer array is left out whole.
    static constexpr std::size_t MAX_ENTRIES = 10000;

    // Fills the tables from the file, resolved as every data file is.
    void load(const std::string& fileName = DEFINITIONS_FILE);

    std::shared_ptr<const ObjectDefinition> getObjectDefinition(int32_t id) const;
    std::shared_ptr<const EnemyDefinition> getEnemyDefinition(int32_t id) const;
    const Table<ObjectDefinition>& getObjectDefinitions() const { return objectDefinitions; }
    const Table<EnemyDefinition>& getEnemyDefinitions() const { return enemyDefinitions; }
    const Table<DepthLayer>& getDepthLayers() const { return depthLayers; }
    const ProblemList& getProblems() const { return problems; }

private:
    void readLayers(const rapidjson::Value& root, const std::string& fileName);
    void readEnemies(const rapidjson::Value& root, const std::string& fileName);
    void readObjects(const rapidjson::Value& root, const std::string& fileName);
    const rapidjson::Value* requireArray(const rapidjson::Value& root, const char* key,
                                         const std::string& fileName);

    Table<ObjectDefinition> objectDefinitions;
    Table<EnemyDefinition> enemyDefinitions;
    Table<DepthLayer> depthLayers;
    ProblemList problems;
};
} // namespace Grimvale
