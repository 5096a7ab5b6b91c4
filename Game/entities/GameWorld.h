#pragma once

#include "tessel/core/RandomStream.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <memory>

namespace Grimvale
{
class CheckPoint;
class Level;
class Object;
class Physics;
class Player;

// What the entities of a level need from the scene that runs it. The game scene implements it;
// tests drive entities through a small implementation of their own.
class GameWorld
{
public:
    virtual ~GameWorld() = default;

    virtual std::shared_ptr<Level> getLevel() const = 0;
    virtual std::shared_ptr<Physics> getPhysicsWorld() const = 0;
    // Where the world camera stands, for the parallax of background scenery.
    virtual tessel::Vector2 getCameraPosition() const = 0;

    // Where (and facing which way, 0 left or 2 right) runners appear: the last checkpoint, else the start.
    virtual tessel::Vector2 getSpawnPoint() const = 0;
    virtual int32_t getSpawnDirection() const = 0;
    virtual void setCheckPoint(const std::shared_ptr<CheckPoint>& checkPoint) = 0;

    virtual void onPlayerDied(Player& player) = 0;
    // A runner touched an item and picked it up (the item is hidden already); the scene counts it.
    virtual void onItemPickedUp(const Object& /*item*/) {}
    virtual void finish() = 0;
    virtual bool isFinished() const = 0;

    // A runner spawned since the level last waited for players: the physics world steps only then.
    virtual bool isStarted() const = 0;
    virtual void setStarted(bool started) = 0;
    virtual void setStartLabelVisible(bool visible) = 0;

    // The random numbers of the simulation (where debris flies, which piece it is). An online race
    // keeps a sequence of its own, the same on every machine; elsewhere it is the process's.
    virtual tessel::RandomStream& getRandom() { return tessel::processRandom(); }
};
} // namespace Grimvale
