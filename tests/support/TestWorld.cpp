/*
 * Implements the test game world: create gives it a physics world of its own, loadLevel and
 * addPlayer fill it through the game's real constructors, and step advances everything by one
 * fixed tick. The GameWorld callbacks record what the entities report, such as check points set
 * and players that died, in public fields that tests read afterwards. The world must be held by a
 * shared_ptr, as create does, because loadLevel and addPlayer pass weak_from_this and
 * shared_from_this.
 */
#include "support/TestWorld.h"
#include "support/TestPaths.h"

#include "controllers/GameController.h"
#include "entities/CheckPoint.h"
#include "entities/Entity.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "physics/Physics.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"

namespace testing_support
{
std::shared_ptr<TestWorld> TestWorld::create()
{
    auto world = std::make_shared<TestWorld>();
    world->physics = std::make_shared<Grimvale::Physics>(
        tessel::Vector2(0.0F, -24.0F),
        tessel::AABB2(tessel::Vector2(-100.0F, -100.0F), tessel::Vector2(100.0F, 100.0F)));
    return world;
}

bool TestWorld::loadLevel(const std::string& fileName)
{
    level = Grimvale::Level::create(fileName, weak_from_this());
    return level != nullptr;
}

std::shared_ptr<Grimvale::Player> TestWorld::addPlayer(int32_t index)
{
    // A negative index alternates 0 and 1 by how many players exist: the third player added gets
    // 0, the fourth 1.
    const int32_t playerIndex = index >= 0 ? index : static_cast<int32_t>(players.size() % 2);
    // A keyboard controller with an empty scene pointer, as no GameScene exists here.
    auto controller = std::make_shared<Grimvale::GameController>(Grimvale::ControllerKind::KEYBOARD,
                                                                 std::weak_ptr<Grimvale::GameScene>());
    // Spawns at the current check point, else at the level's spawn, else at the origin.
    auto player = Grimvale::Player::create(getSpawnPoint(), playerIndex, controller, shared_from_this());
    if (!player)
        return nullptr;
    // Without a level the player is still kept and updated by step, just not added as a child of a
    // level.
    if (level)
        level->addChild(player);
    controllers.push_back(controller);
    players.push_back(player);
    return player;
}

void TestWorld::step(bool engineFrame)
{
    if (level)
        for (const auto& entity : level->getEntities())
            entity->update(STEP);
    for (const auto& player : players)
        player->update(STEP);
    if (afterRunners)
        afterRunners();
    for (const auto& controller : controllers)
        controller->update(STEP);
    // Physics runs once a start is signalled, or on every step while alwaysStepPhysics, true by
    // default, is set.
    if (started || alwaysStepPhysics)
        physics->step(STEP);
    if (engineFrame)
        tessel::theEngine().run();
}

void TestWorld::steps(int count, bool engineFrame)
{
    for (int i = 0; i < count; ++i)
        step(engineFrame);
}

tessel::Vector2 TestWorld::getSpawnPoint() const
{
    if (checkPoint)
        return checkPoint->getPosition();
    return level ? level->getSpawnPosition() : tessel::Vector2();
}

int32_t TestWorld::getSpawnDirection() const
{
    if (checkPoint)
        return checkPoint->getDirection();
    // Without a check point or a level, direction 2 is returned.
    return level ? level->getSpawnDirection() : 2;
}

void TestWorld::setCheckPoint(const std::shared_ptr<Grimvale::CheckPoint>& newCheckPoint)
{
    checkPoint = newCheckPoint;
    // Counts every call, including repeats of the same check point or a null one.
    ++checkPointCalls;
}

void TestWorld::onPlayerDied(Grimvale::Player& player)
{
    // Only raw pointers are kept; an entry stays valid while its player lives, e.g. while players
    // still holds it.
    deaths.push_back(&player);
}

void addGameResources()
{
    // Does nothing when the engine has no file system.
    if (const auto& fileSystem = tessel::theEngine().getFileSystem())
        fileSystem->addResourcePath(testing_support::resourcesFolder());
}
} // namespace testing_support
