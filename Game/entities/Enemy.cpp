/*
 * Builds and runs a walking enemy. create constructs it, and init gives it a dynamic body, a
 * walking picture, a hidden squashed picture, a detached ghost picture and a death sound. Each
 * update while alive reads the body's contacts into a fresh footing, kills players touched from
 * the side or below, sets the horizontal speed and turns at walls, then copies the body position
 * back to the node. die moves the body to the dead-enemy category and starts the squash and ghost
 * animations, and reset undoes all of it. init must run before setInitialState, because that calls
 * reset, which uses the sprites.
 */
#include "entities/Enemy.h"

#include "entities/Direction.h"
#include "entities/Effects.h"
#include "entities/GameWorld.h"
#include "entities/Object.h"
#include "entities/Player.h"
#include "entities/TouchedEntities.h"
#include "physics/Physics.h"
#include "sound/SoundEvents.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Fade.h"
#include "tessel/scene/Move.h"
#include "tessel/scene/Parallel.h"
#include "tessel/scene/Scale.h"
#include "tessel/scene/Sequence.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/ProgramNames.h"

namespace Grimvale
{
namespace
{
constexpr float PICTURE_Z = 10.0F;
constexpr float SQUASH_TIME = 0.06F;
constexpr float HIT_FADE_TIME = 3.0F;
constexpr float GHOST_OPACITY = 0.3F;
constexpr float GHOST_RISE = 150.0F;
constexpr float GHOST_TIME = 2.0F;

using AnimatorList = std::vector<std::shared_ptr<tessel::scene::Animator>>;
} // namespace

std::shared_ptr<Enemy> Enemy::create(uint32_t id, const std::shared_ptr<const EnemyDefinition>& definition,
                                     const std::weak_ptr<GameWorld>& scene)
{
    // The enemy is owned by a shared pointer before init runs, because init passes sharedNode() to
    // the body as its owner.
    auto enemy = std::make_shared<Enemy>(id, definition, scene);
    // A missing definition or a death sound that cannot be made gives null, and Level then leaves
    // the enemy out.
    return enemy->init() ? enemy : nullptr;
}

Enemy::Enemy(uint32_t id, const std::shared_ptr<const EnemyDefinition>& enemyDefinition,
             const std::weak_ptr<GameWorld>& scene)
    : Entity(id, EntityKind::ENEMY, scene), definition(enemyDefinition)
{
    // Without a live world there is no physics, so init makes no body and update does nothing.
    if (const auto world = scene.lock())
        physics = world->getPhysicsWorld();
}

Enemy::~Enemy()
{
    effects::release(deathSound);
    // The body is removed from the physics world that created it, which this shared pointer keeps
    // alive.
    if (body && physics)
        physics->removeBody(body);
}

bool Enemy::init()
{
    if (!definition)
        return false;
    if (physics)
    {
        // This is a copy, so the shared definition stays untouched while the settings below
        // override what it says.
        BodyDefinition bodyDefinition = definition->bodyDefinition;
        bodyDefinition.type = BODY_DYNAMIC;
        bodyDefinition.sensor = false;
        bodyDefinition.density = 5.0F;
        bodyDefinition.category = CATEGORY_ENEMY;
        // The mask leaves out CATEGORY_ENEMY, so this body does not register other enemies.
        bodyDefinition.mask = CATEGORY_PLAYER | CATEGORY_OBJECT;
        bodyDefinition.owner = sharedNode();
        body = physics->createBody(bodyDefinition);
        // Until setInitialState places it, the node starts where the definition's body is.
        if (body)
            setPosition(toSceneUnits(body->position));
    }

    sprite = effects::makeSprite(definition->texture);
    sprite->setZ(PICTURE_Z);
    sprite->setPosition(definition->imageOffset);
    sprite->setLayerSorted(false);
    addChild(sprite);

    // The ghost is not added as a child here; die attaches it to the level node.
    ghostSprite = effects::makeSprite(definition->texture);
    if (const auto& cache = tessel::theEngine().getCache())
        ghostSprite->setShader(cache->getShader(tessel::video::PROGRAM_GHOST));

    hitSprite = effects::makeSprite(definition->hitTexture);
    hitSprite->setVisible(false);
    hitSprite->setZ(PICTURE_Z);
    hitSprite->setPosition(definition->imageOffset);
    hitSprite->setLayerSorted(false);
    addChild(hitSprite);

    deathSound = effects::makeSound(SoundEvents::DEATH);
    // With no death sound, init fails and the enemy is not created at all.
    return static_cast<bool>(deathSound);
}

void Enemy::setPosition(const tessel::Vector2& newPosition)
{
    // The body follows every position change, converted from scene to world units, so a reset or a
    // level placement also moves it.
    if (body)
        body->moveTo(toWorldUnits(newPosition));
    Entity::setPosition(newPosition);
}

void Enemy::setFlippedX(bool flipped)
{
    Entity::setFlippedX(flipped);
    // Flipping and walking direction stay tied. Entity::reset calls this with the initial flip,
    // and that is how a reset restores the direction.
    direction = flipped ? DIRECTION_LEFT : DIRECTION_RIGHT;
}

void Enemy::turn(int32_t newDirection)
{
    // Any value other than DIRECTION_LEFT means right. The mirroring goes through setScale with a
    // negated x and keeps the current y scale.
    direction = newDirection == DIRECTION_LEFT ? DIRECTION_LEFT : DIRECTION_RIGHT;
    setScale(tessel::Vector2(direction == DIRECTION_LEFT ? -1.0F : 1.0F, getScale().y));
}

void Enemy::update(float step)
{
    if (!body)
        return;
    float vx = body->velocity.x;
    const float vy = body->velocity.y;
    if (alive)
    {
        // This rebuilds the footing from this step's contacts and may kill a touching player.
        readContacts();
        // The speed is scaled by the step. For example, speed 100 with step 0.02 gives vx 2, and
        // it is negated when facing left.
        vx = definition->speed * step * (direction != DIRECTION_LEFT ? 1.0F : -1.0F);
        falling = !footing.grounded;
        if (!footing.grounded)
            vx = 0.0F; // in the air it drops straight down
        // A wall only turns the walker while it stands on ground. A negative wallSide turns it
        // left, and any other nonzero value turns it right.
        if (footing.grounded && footing.wallSide != 0)
            turn(footing.wallSide < 0 ? DIRECTION_LEFT : DIRECTION_RIGHT);
    }
    // The vertical speed is always left to physics. A dead enemy also keeps the body's horizontal
    // speed, which die set to zero.
    body->velocity = tessel::Vector2(vx, vy);
    setPosition(toSceneUnits(body->position));
}

void Enemy::readContacts()
{
    // Footing is cleared each step, so grounding and wall contact describe only the current
    // contacts.
    footing = Footing();
    forEachTouchedEntity(*body,
                         [this](const Contact& contact, const std::shared_ptr<Entity>& owner)
                         {
                             touchEntity(contact, *owner);
                             // Returning true keeps the walk going over every touched entity.
                             return true;
                         });
}

void Enemy::touchEntity(const Contact& contact, Entity& owner)
{
    if (owner.getKind() == EntityKind::PLAYER)
    {
        auto& player = static_cast<Player&>(owner);
        if (player.isAlive() && contact.normal.y >= 0.0F)
            player.die(); // touched from the side or from below
    }
    else if (owner.getKind() == EntityKind::OBJECT && !contact.other->sensor)
    {
        footing.touch(contact.normal);
    }
}

void Enemy::die()
{
    // A second call does nothing, so the sound and animations start once per life.
    if (!alive)
        return;
    if (body)
        body->velocity = tessel::Vector2();
    alive = false;
    sprite->setVisible(false);
    hitSprite->setVisible(true);
    effects::start(deathSound);
    if (body)
    {
        // A dead enemy meets only objects, so it can still rest on them while players pass
        // through.
        body->category = CATEGORY_DEAD_ENEMY;
        body->mask = CATEGORY_OBJECT;
    }

    // Squashed onto the ground, then fading.
    const float bottom = hitSprite->getBoundingBox().min.y;
    // The hit picture is scaled and moved together over 0.06 s, by the bottom of its bounding box
    // as taken before the squash. It then fades out over 3 s.
    hitSprite->animate(std::make_shared<tessel::scene::Sequence>(AnimatorList{
        std::make_shared<tessel::scene::Parallel>(AnimatorList{
            std::make_shared<tessel::scene::Scale>(SQUASH_TIME, tessel::Vector2(1.0F, 0.3F), false),
            std::make_shared<tessel::scene::Move>(SQUASH_TIME, tessel::Vector2(0.0F, bottom), true)}),
        std::make_shared<tessel::scene::Fade>(HIT_FADE_TIME, 0.0F, false)}));

    // Detaching first keeps the ghost from having two parents. With no level node, it is left
    // without a parent.
    ghostSprite->removeFromParent();
    if (const auto level = getLevelNode())
        level->addChild(ghostSprite);
    ghostSprite->setOpacity(GHOST_OPACITY);
    // This is the enemy's base position, in its parent's coordinates, which are the level's when
    // Level placed it.
    ghostSprite->setPosition(getPosition());
    ghostSprite->animate(std::make_shared<tessel::scene::Parallel>(AnimatorList{
        std::make_shared<tessel::scene::Move>(GHOST_TIME, tessel::Vector2(0.0F, GHOST_RISE), true),
        std::make_shared<tessel::scene::Fade>(GHOST_TIME, 0.0F, false)}));
}

void Enemy::reset()
{
    // Virtual calls made from here restore the body position through setPosition and the direction
    // through setFlippedX.
    Entity::reset();
    alive = true;
    sprite->setVisible(true);
    hitSprite->setVisible(false);
    hitSprite->stopAnimation();
    // Opacity, scale and position undo the changes made by die's squash and fade.
    hitSprite->setOpacity(1.0F);
    hitSprite->setScale(tessel::Vector2(1.0F, 1.0F));
    hitSprite->setPosition(definition->imageOffset); // where init put it, under the walking picture
    ghostSprite->stopAnimation();
    ghostSprite->removeFromParent();
    if (body)
    {
        // The body gets back the collision settings that init gave it.
        body->active = true;
        body->sensor = false;
        body->category = CATEGORY_ENEMY;
        body->mask = CATEGORY_PLAYER | CATEGORY_OBJECT;
        body->velocity = tessel::Vector2();
    }
}
} // namespace Grimvale
