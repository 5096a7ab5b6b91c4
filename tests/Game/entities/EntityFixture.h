#pragma once

#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

#include "controllers/GameController.h"
#include "entities/Player.h"
#include "physics/Body.h"
#include "sound/SoundManager.h"
#include "tessel/core/Random.h"

#include <cstdio>
#include <memory>
#include <string>

namespace entities_test
{
// One object element of a level file.
inline std::string object(int definitionId, float x, float y, const std::string& extra = "")
{
    char text[256];
    std::snprintf(
        text, sizeof(text),
        R"({"objectDefinitionId": %d, "positionX": %g, "positionY": %g, "rotation": 0, "scaleX": 1,)"
        R"( "scaleY": 1, "flipX": false, "flipY": false, "zOrder": 0%s})",
        definitionId, static_cast<double>(x), static_cast<double>(y), extra.c_str());
    return text;
}

// A row of 80-pixel square tiles (definition 1) whose top lies at y 40. The world pushes bodies
// apart along the axis on which their centres lie further apart, so runners stand on square
// tiles; long flat blocks would push them sideways.
inline std::string floorTiles(float fromX, int count)
{
    std::string tiles;
    for (int i = 0; i < count; ++i)
        tiles += (i ? ", " : "") + object(1, fromX + 80.0F * static_cast<float>(i), 0.0F);
    return tiles;
}

// A wall of square tiles, `count` high, standing on the floor at x.
inline std::string wallColumn(float x, int count)
{
    std::string tiles;
    for (int i = 0; i < count; ++i)
        tiles += (i ? ", " : "") + object(1, x, 80.0F * static_cast<float>(i + 1));
    return tiles;
}

inline std::string enemy(int definitionId, float x, float y, bool flipX = false)
{
    char text[256];
    std::snprintf(text, sizeof(text),
                  R"({"enemyDefinitionId": %d, "positionX": %g, "positionY": %g, "rotation": 0, "scaleX": 1,)"
                  R"( "scaleY": 1, "flipX": %s, "flipY": false})",
                  definitionId, static_cast<double>(x), static_cast<double>(y), flipX ? "true" : "false");
    return text;
}

struct LevelText
{
    float spawnX = 0.0F;
    float spawnY = 100.0F; // standing on the floor
    bool spawnLeft = false;
    std::string objects;
    std::string enemies;
    std::string checkPoints;
    std::string finishPoints;

    std::string json() const
    {
        char spawn[160];
        std::snprintf(spawn, sizeof(spawn), R"([{"positionX": %g, "positionY": %g, "flipX": %s}])",
                      static_cast<double>(spawnX), static_cast<double>(spawnY), spawnLeft ? "true" : "false");
        return std::string("{\"spawnPoints\": ") + spawn + ", \"finishPoints\": [" + finishPoints +
               "], \"checkPoints\": [" + checkPoints + "], \"wayPoints\": [], \"enemies\": [" + enemies +
               "], \"objects\": [" + objects + "]}";
    }
};

// The engine on the base renderer with the built game resources (definitions, pictures, sound
// banks) on the resource path, and a test world to build levels in.
class EntityFixture : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        testing_support::addGameResources();
        tessel::seedRandom(7);
        SoundManager::getInstance();
        world = testing_support::TestWorld::create();
    }

    void TearDown() override
    {
        world.reset();
        EngineFixture::TearDown();
    }

    bool build(const LevelText& level) { return world->loadLevel(temp.writeFile("test.lvl", level.json())); }

    // A runner put into play as the game scene does for a first press.
    std::shared_ptr<Grimvale::Player> spawnPlayer(int32_t index = -1)
    {
        auto player = world->addPlayer(index);
        if (player)
            player->spawn();
        return player;
    }

    // Steps until the runner stands on something; false after `limit` steps.
    bool stepUntilGrounded(const Grimvale::Player& player, int limit = 120)
    {
        for (int i = 0; i < limit; ++i)
        {
            world->step();
            if (player.isGrounded())
                return true;
        }
        return false;
    }

    std::shared_ptr<testing_support::TestWorld> world;
    testing_support::TempDirectory temp;
};
} // namespace entities_test
