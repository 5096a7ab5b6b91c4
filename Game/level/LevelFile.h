#pragma once

#include "level/ProblemList.h"
#include "level/WayPoint.h"
#include "tessel/math/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Grimvale
{
// The way a spawn point or checkpoint faces, from its "flipX": the numbers the entities' own
// directions use, so building a level passes them on as they are.
constexpr int32_t FACING_LEFT = 0;
constexpr int32_t FACING_RIGHT = 2;

// The placement every entity of a level file shares. Positions in pixels, rotations in degrees.
struct Placement
{
    tessel::Vector2 position;
    float rotation = 0.0F;
    tessel::Vector2 scale{1.0F, 1.0F};
    bool flipX = false;
    bool flipY = false;

    // The node rotation; levels are written in degrees.
    float rotationInRadians() const { return rotation * 3.1415927F / 180.0F; }
};

struct SpawnPointEntry
{
    uint32_t index = 0; // position in its array of the file
    tessel::Vector2 position;
    std::optional<bool> flipX;
};

struct FinishPointEntry
{
    uint32_t index = 0; // position in its array of the file
    uint32_t id = 0;
    tessel::Vector2 position;
    std::optional<uint32_t> connectedEntityId;
};

struct CheckPointEntry
{
    uint32_t index = 0; // position in its array of the file
    uint32_t id = 0;
    uint32_t order = 0;
    int32_t direction = FACING_RIGHT; // left only when "flipX" is true
    tessel::Vector2 position;
    std::optional<uint32_t> connectedEntityId;
};

struct EnemyEntry
{
    uint32_t index = 0; // position in its array of the file
    uint32_t id = 0;
    int32_t enemyDefinitionId = 0;
    Placement placement;
    std::optional<uint32_t> connectedEntityId;
};

struct ObjectEntry
{
    uint32_t index = 0; // position in its array of the file
    uint32_t id = 0;
    int32_t objectDefinitionId = 0;
    bool physicsEnabled = true;
    float depth = 0.0F;
    Placement placement;
    float zOrder = 0.0F;
    std::optional<uint32_t> connectedEntityId;
    std::string label; // text shown over the object (a hint sign's words); empty for none
};

// A level file as written, read but not built: everything a level builder, the level checker and
// the tests need. Elements are kept in file order; refused elements are left out and reported.
struct LevelFile
{
    enum class Status
    {
        LOADED,       // read; single elements may still have been refused
        OPEN_FAILED,  // not found, unreadable or too large: the level cannot be made
        PARSE_FAILED, // not JSON: the level exists without content
        BAD_ROOT,     // JSON, but the root is not an object: the level exists without content
        REFUSED       // past one of its caps, or without a spawn point: not to be played
    };

    // The most elements each array may hold, far above any level made: a level past one of them is
    // refused whole, with one problem per array past its cap, before its elements are read.
    static constexpr std::size_t MAX_SPAWN_POINTS = 100;
    static constexpr std::size_t MAX_FINISH_POINTS = 100;
    static constexpr std::size_t MAX_CHECK_POINTS = 1000;
    static constexpr std::size_t MAX_WAY_POINTS = 10000;
    static constexpr std::size_t MAX_ENEMIES = 1000;
    static constexpr std::size_t MAX_OBJECTS = 10000;

    // Reads the file, found as itself when it exists and otherwise as every data file is.
    static LevelFile read(const std::string& fileName);

    std::string fileName;
    std::string path;
    Status status = Status::OPEN_FAILED;
    unsigned parseError = 0;

    float leftBound = 0.0F;
    float bottomBound = 0.0F;
    float rightBound = 0.0F;
    float topBound = 0.0F;

    std::vector<SpawnPointEntry> spawnPoints;
    // The last spawn point's position; the direction of the last one that has "flipX".
    tessel::Vector2 spawnPosition;
    int32_t spawnDirection = FACING_RIGHT;

    std::vector<FinishPointEntry> finishPoints;
    bool hasCheckPoints = false;
    std::vector<CheckPointEntry> checkPoints; // file order; the builder sorts by order
    std::vector<WayPoint> wayPoints;
    bool hasEnemies = false;
    std::vector<EnemyEntry> enemies;
    std::vector<ObjectEntry> objects;

    // Missing arrays and refused elements, each already logged.
    ProblemList problems;
};
} // namespace Grimvale
