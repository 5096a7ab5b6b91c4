/*
 * Declares the walking enemy, an entity that is also a collision handler, built from a shared
 * enemy definition. It holds its physics body, its three pictures and its death sound, and exposes
 * them read-only.
 */
#pragma once

#include "entities/CollisionHandler.h"
#include "entities/Entity.h"
#include "level/EnemyDefinition.h"
#include "physics/Footing.h"
#include "tessel/audio/EventInstance.h"

#include <memory>
#include <string>

namespace tessel::scene
{
class Sprite;
}

namespace Grimvale
{
class Body;
class Physics;
struct Contact;

// A walker: runs along the ground at its definition's speed, turns at walls, kills runners that
// touch it from the side or below, and dies when one lands on it.
class Enemy : public Entity, public CollisionHandler
{
public:
    // Returns null when init fails. Use it instead of the constructor, which does not run init.
    static std::shared_ptr<Enemy> create(uint32_t id,
                                         const std::shared_ptr<const EnemyDefinition>& definition,
                                         const std::weak_ptr<GameWorld>& scene);

    Enemy(uint32_t id, const std::shared_ptr<const EnemyDefinition>& enemyDefinition,
          const std::weak_ptr<GameWorld>& scene);
    ~Enemy() override;

    void setPosition(const tessel::Vector2& newPosition) override;
    void update(float step) override;
    void reset() override;
    void setFlippedX(bool flipped) override;
    // Makes the body, pictures and sound. Returns false without a definition or a death sound.
    virtual bool init();
    virtual void setLabel(const std::string& text) { label = text; }

    // Does nothing when the enemy is already dead.
    void die();
    bool isAlive() const { return alive; }
    int32_t getDirection() const { return direction; }
    // Turns the walker: 0 left, 2 right; the scale mirrors the pictures.
    void turn(int32_t newDirection);
    // True while the last update found no ground under the walker.
    bool isFalling() const { return falling; }
    const std::shared_ptr<Body>& getBody() const { return body; }
    const std::shared_ptr<const EnemyDefinition>& getDefinition() const { return definition; }
    const std::shared_ptr<tessel::scene::Sprite>& getSprite() const { return sprite; }
    const std::shared_ptr<tessel::scene::Sprite>& getHitSprite() const { return hitSprite; }
    const std::shared_ptr<tessel::scene::Sprite>& getGhostSprite() const { return ghostSprite; }

private:
    void readContacts();
    void touchEntity(const Contact& contact, Entity& owner);

    // Kept so the destructor removes the body from this same world; empty when the scene was gone
    // at construction.
    std::shared_ptr<Physics> physics;
    std::shared_ptr<const EnemyDefinition> definition;
    std::shared_ptr<Body> body;
    std::shared_ptr<tessel::scene::Sprite> sprite;
    std::shared_ptr<tessel::scene::Sprite> hitSprite;
    // Has no parent until die attaches it to the level.
    std::shared_ptr<tessel::scene::Sprite> ghostSprite;
    bool alive = true;
    // Starts at the value that turn uses for right.
    int32_t direction = 2;
    // Rebuilt from contacts on each update while alive.
    Footing footing;
    bool falling = false;
    tessel::audio::EventInstance deathSound;
    std::string label;
};
} // namespace Grimvale
