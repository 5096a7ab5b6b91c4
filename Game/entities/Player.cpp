/*
 * Drives one runner through each fixed step. update copies position and velocity from the physics
 * body and walks the last step's contacts through touchEntity and touchObject, which fill footing,
 * kill, stomp, break or push. It then lets pressButton turn a held press into a jump, picks a
 * PlayerState, and writes the velocity back. setState shows exactly one of five pictures and
 * drives the slide, wall-hit and step sounds. A dead runner stays hidden with its body inactive
 * until reset sets ready and a later press calls spawn. update relies on init having made the
 * body, controller and bounce trail.
 */
#include "entities/Player.h"

#include "controllers/GameController.h"
#include "entities/BouncePad.h"
#include "entities/Direction.h"
#include "entities/Effects.h"
#include "entities/Enemy.h"
#include "entities/GameWorld.h"
#include "entities/Object.h"
#include "entities/ObjectKinds.h"
#include "entities/TouchedEntities.h"
#include "physics/Physics.h"
#include "sound/SoundEvents.h"
#include "sound/SoundManager.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Fade.h"
#include "tessel/scene/Move.h"
#include "tessel/scene/Parallel.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/ProgramNames.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Grimvale
{
namespace
{
constexpr float RUN_FRAME_TIME = 0.06F;
constexpr float STEP_SOUND_INTERVAL = 0.25F;
constexpr float EFFECT_Z = -100.0F;
// Distance below the runner where landing and running dust appear, and how far towards the wall
// the slide dust lands.
constexpr float DUST_DROP = 64.0F;
// 4096 is 64 squared, so a grounded runner puffs dust once it is more than 64 scene units from
// dustOrigin.
constexpr float DUST_DISTANCE_SQUARED = 4096.0F;
constexpr float BREAK_SPEED = 0.2F;
constexpr float GHOST_OPACITY = 0.3F;
constexpr float GHOST_RISE = 150.0F;
constexpr float GHOST_TIME = 2.0F;
constexpr float CORPSE_FADE_TIME = 0.4F;
// Maps falling speed to the slide parameter: velocity.y -5 gives 0.5, -10 or faster gives 1, and
// rising is clamped to 0.
constexpr float SLIDE_SPEED_SCALE = -10.0F;
const tessel::Vector2 WALL_SLIDE_OFFSET(28.0F, 0.0F);
const tessel::Color CORPSE_TINT(128, 128, 255, 255);

// Only index 1 gets the green look: ("run", 1, ".json") gives "run_green.json", and any other
// index gives "run.json".
std::string lookName(const char* base, int32_t playerIndex, const char* extension)
{
    return std::string(base) + (playerIndex == 1 ? "_green" : "") + extension;
}

float signOf(float value)
{
    // Zero counts as positive, so a zero speed keeps the rightward sign.
    return value < 0.0F ? -1.0F : 1.0F;
}
} // namespace

std::shared_ptr<Player> Player::create(const tessel::Vector2& position, int32_t playerIndex,
                                       const std::shared_ptr<GameController>& controller,
                                       const std::shared_ptr<GameWorld>& scene)
{
    // Every runner made here gets id 0; a failed init drops the new runner and returns null.
    auto player = std::make_shared<Player>(0, position, playerIndex, controller, scene);
    return player->init() ? player : nullptr;
}

Player::Player(uint32_t id, const tessel::Vector2& startPosition, int32_t initPlayerIndex,
               const std::shared_ptr<GameController>& initController, const std::shared_ptr<GameWorld>& scene)
    : Entity(id, EntityKind::PLAYER, scene), physics(scene ? scene->getPhysicsWorld() : nullptr),
      controller(initController), playerIndex(initPlayerIndex)
{
    basePosition = startPosition;
}

Player::~Player()
{
    for (auto* sound : {&spawnSound, &jumpSound, &bounceJumpSound, &wallHitSound, &deathSound, &slideSound})
    {
        effects::stop(*sound, true);
        effects::release(*sound);
    }
    // Takes the body out of the physics world so nothing collides with a runner that no longer
    // exists.
    if (body && physics)
        physics->removeBody(body);
}

bool Player::init()
{
    // The body is made before moveToSpawnPoint so that setPosition moves the body as well as the
    // node; a sound failure leaves body and pictures for the destructor to clean up.
    if (!controller || !makeBody(basePosition))
        return false;
    makePictures();
    moveToSpawnPoint();
    if (!makeSounds())
        return false;
    bounceTrail = effects::makeParticles("bouncepad_trigger.json", false);
    bounceTrail->setZ(EFFECT_Z);
    addChild(bounceTrail);
    return true;
}

bool Player::makeBody(const tessel::Vector2& startPosition)
{
    if (!physics)
        return false;
    BodyDefinition definition;
    definition.type = BODY_DYNAMIC;
    definition.sensor = false;
    definition.shape = SHAPE_BOX;
    definition.position = toWorldUnits(startPosition);
    definition.width = BODY_SIZE;
    definition.height = BODY_SIZE;
    definition.density = 10.0F;
    definition.friction = 0.5F;
    definition.category = CATEGORY_PLAYER;
    definition.mask = CATEGORY_OBJECT | CATEGORY_ENEMY | CATEGORY_MARKER;
    // The owner lets ownerEntity map contacts on other bodies back to this runner.
    definition.owner = sharedNode();
    body = physics->createBody(definition);
    return body != nullptr;
}

void Player::makePictures()
{
    runSprite = effects::makeSprite(lookName("run", playerIndex, ".json"));
    runSprite->setLayerSorted(false);
    runSprite->play(true, RUN_FRAME_TIME);
    jumpSprite = effects::makeSprite(lookName("jump", playerIndex, ".png"));
    wallSlideSprite = effects::makeSprite(lookName("wallslide", playerIndex, ".png"));
    wallSlideSprite->setPosition(WALL_SLIDE_OFFSET);
    rockSprite = effects::makeSprite(lookName("rock", playerIndex, ".png"));
    standSprite = effects::makeSprite(lookName("stand", playerIndex, ".png"));

    // The corpse and the ghost reuse the stand picture; the corpse tint halves red and green, and
    // the ghost shader is set only when the engine has a cache.
    const std::string standPicture = lookName("stand", playerIndex, ".png");
    corpseSprite = effects::makeSprite(standPicture);
    corpseSprite->setZ(EFFECT_Z);
    corpseSprite->setColor(CORPSE_TINT);
    ghostSprite = effects::makeSprite(standPicture);
    ghostSprite->setZ(EFFECT_Z);
    if (const auto& cache = tessel::theEngine().getCache())
        ghostSprite->setShader(cache->getShader(tessel::video::PROGRAM_GHOST));

    // Only the run picture starts visible; setState picks the shown picture from the first step
    // on.
    addChild(runSprite);
    for (const auto& picture : {jumpSprite, wallSlideSprite, rockSprite, standSprite})
    {
        picture->setLayerSorted(false);
        picture->setVisible(false);
        addChild(picture);
    }
}

bool Player::makeSounds()
{
    spawnSound = effects::makeSound(SoundEvents::PLAYER_SPAWN);
    jumpSound = effects::makeSound(SoundEvents::JUMP);
    bounceJumpSound = effects::makeSound(SoundEvents::BOUNCE_JUMP);
    wallHitSound = effects::makeSound(SoundEvents::WALL_HIT);
    deathSound = effects::makeSound(SoundEvents::DEATH);
    slideSound = effects::makeSound(SoundEvents::WALL_SLIDE);
    // Any empty instance fails init. The speed parameter is read only after every sound exists,
    // and if it stays empty setState skips it.
    for (const auto* sound :
         {&spawnSound, &jumpSound, &bounceJumpSound, &wallHitSound, &deathSound, &slideSound})
        if (!*sound)
            return false;
    slideSound.getParameter("Speed", slideSpeedParameter);
    return true;
}

void Player::moveToSpawnPoint()
{
    const auto world = getScene();
    if (!world)
        return;
    setPosition(world->getSpawnPoint());
    setDirection(world->getSpawnDirection());
}

void Player::setDirection(int32_t newDirection)
{
    // Any value other than DIRECTION_LEFT turns the runner right.
    direction = newDirection == DIRECTION_LEFT ? DIRECTION_LEFT : DIRECTION_RIGHT;
    setFlippedX(direction == DIRECTION_LEFT);
}

void Player::setPosition(const tessel::Vector2& newPosition)
{
    // The body is moved in world units together with the node, so physics and picture stay in the
    // same place.
    if (body)
        body->moveTo(toWorldUnits(newPosition));
    Entity::setPosition(newPosition);
}

void Player::update(float step)
{
    // Visibility and body activity follow alive every step, which hides every child picture of a
    // dead runner.
    setVisible(alive);
    body->active = alive;
    stepTimer += step;
    if (!alive)
    {
        // Respawning needs both ready, which reset sets and spawn clears, and a fresh press; after
        // die, presses do nothing until reset.
        if (ready && controller->justPressed)
            spawn();
        return;
    }

    setPosition(toSceneUnits(body->position));
    float vx = body->velocity.x;
    float vy = body->velocity.y;
    // Starts leftward; pressButton flips it to 1 for a runner facing right.
    float sign = -1.0F;

    // Per-step results are cleared before the contacts are read, so only this step's touches
    // decide footing, sticking and the bounce pad.
    moving = true;
    footing = Footing();
    touchedBouncePad.reset();

    // Stops when the pass ended at a hazard or the runner is otherwise no longer alive; the
    // velocity is then left as die set it.
    if (!readContacts(vy) || !alive)
        return;

    // On ground or on a wall the horizontal speed is reset to running speed: at a 1/60 s step,
    // 144/60 = 2.4 in the facing direction.
    if (footing.grounded || footing.wallSide != 0)
        vx = step * RUN_FACTOR * (direction != DIRECTION_LEFT ? 1.0F : sign);
    // A jump frees a stuck runner; while stuck and off the ground, the vertical speed is held at 0
    // so it clings where it is.
    if (stuck && controller->jumping)
        stuck = false;
    if (stuck && !footing.grounded)
        vy = 0.0F;
    if (controller->pressed && footing.hitCeiling)
        controller->pressed = false; // a head bump ends the press

    // A petrified runner ignores the press.
    if (controller->pressed && !petrified)
        pressButton(step, vx, vy, sign);
    else if (footing.grounded && footing.wallSide != 0)
        moving = false; // running into a wall on the ground

    PlayerState newState = PlayerState::RUN;
    // airborne stays set until the first grounded step, which calls land once.
    if (!footing.grounded)
    {
        airborne = true;
        newState = footing.wallSide != 0 ? PlayerState::WALL_SLIDE : PlayerState::JUMP;
    }
    else if (airborne)
    {
        land();
    }

    // pressButton clears doubleTapped when it starts a jump, so a tap that starts a jump in this
    // step does not also turn the runner.
    if (controller->doubleTapped)
        setDirection(direction == DIRECTION_LEFT ? DIRECTION_RIGHT : DIRECTION_LEFT);

    const tessel::Vector2 fromDust = getPosition() - dustOrigin;
    if (!airborne && fromDust.x * fromDust.x + fromDust.y * fromDust.y > DUST_DISTANCE_SQUARED)
        spawnDust();

    // Petrified wins over airborne and standing, and zeroes the run speed.
    if (petrified)
    {
        vx = 0.0F;
        newState = PlayerState::ROCK;
    }
    else if (airborne)
    {
        moving = true;
        stuck = false;
        // bounced is set by jumps and stomps and cleared on landing, so only a plain walk off an
        // edge is slowed: 72/60 = 1.2 against 2.4 running.
        if (!bounced && vx != 0.0F)
            vx = signOf(vx) * step * WALK_OFF_FACTOR; // walking off an edge halves the speed
    }
    else if (!moving)
    {
        newState = PlayerState::STAND;
    }
    // Being stuck overrides every horizontal speed chosen above.
    if (stuck)
        vx = 0.0F;

    setState(newState);
    body->velocity = tessel::Vector2(vx, vy);
    // Checked after the velocity is written, so falling at -50 or faster kills even when the step
    // changed nothing else.
    if (vy <= DEADLY_FALL_SPEED)
        die();
}

bool Player::readContacts(float& vy)
{
    // vy goes through by reference so that stomps can set the bounce speed for update to write
    // back.
    return forEachTouchedEntity(*body,
                                [this, &vy](const Contact& contact, const std::shared_ptr<Entity>& owner)
                                { return touchEntity(contact, owner, vy); });
}

bool Player::touchEntity(const Contact& contact, const std::shared_ptr<Entity>& owner, float& vy)
{
    // Passed to touchObject so a movable object touched with normal nx gets velocity.x = -nx.
    const float sign = -1.0F;
    const float nx = contact.normal.x;
    const float ny = contact.normal.y;
    // The normal must point mostly up: (0.3, 0.9) counts as a stomp, (0.9, 0.3) does not.
    const bool fromAbove = ny > std::fabs(nx);

    if (owner->getKind() == EntityKind::PLAYER)
    {
        // The cast relies on every entity of kind PLAYER being a Player.
        auto& other = static_cast<Player&>(*owner);
        if (other.alive && fromAbove)
        {
            other.die();
            stompBounce(vy);
        }
    }
    else if (owner->getKind() == EntityKind::ENEMY)
    {
        auto& enemy = static_cast<Enemy&>(*owner);
        if (enemy.isAlive() && fromAbove)
        {
            enemy.die();
            stompBounce(vy);
        }
    }
    else if (owner->getKind() == EntityKind::OBJECT)
    {
        auto& object = static_cast<Object&>(*owner);
        // Runs before the type checks, so even a hazard contributes to footing before it kills.
        touchObject(object, contact, nx, ny, sign);
        const int32_t type = object.getDefinition()->type;
        if (type == OBJECT_TYPE_HAZARD)
        {
            die();
            return false; // nothing after a hazard counts
        }
        if (type == OBJECT_TYPE_BOUNCE_PAD)
            touchedBouncePad = std::dynamic_pointer_cast<BouncePad>(owner);
        if (type == OBJECT_TYPE_ITEM)
        {
            // The item is hidden and its body switched off before the world hears of the pickup.
            object.setVisible(false);
            if (object.getBody())
                object.getBody()->active = false;
            if (const auto world = getScene())
                world->onItemPickedUp(object);
        }
    }
    return true;
}

void Player::touchObject(Object& object, const Contact& contact, float nx, float ny, float sign)
{
    // Sensor contacts give no footing, breaking, sticking or pushing.
    if (contact.other->sensor)
        return;
    const auto& definition = *object.getDefinition();
    // ny < 0 means the runner struck the object from below, so a destructible object breaks only
    // under a head hit faster than 0.2.
    if (definition.destructible && ny < 0.0F && contact.contactSpeed > BREAK_SPEED)
        object.breakIntoDebris();
    if (definition.melting)
        object.melt();
    if (definition.sticky)
    {
        moving = false;
        stuck = true;
    }
    footing.touch(contact.normal);
    if (ny > 0.0F)
        bounced = false; // landing ends a bounce
    if (definition.movable && nx != 0.0F && object.getBody())
        object.getBody()->velocity.x = nx * sign;
}

void Player::stompBounce(float& vy)
{
    // With the button held, a stomp becomes a fresh unboosted jump that pressButton carries on in
    // the next step; otherwise the runner gets a fixed 2.7 upward.
    if (controller->pressed)
    {
        controller->jumping = true;
        controller->jumpTime = 0.0F;
        controller->boosted = false;
        effects::start(jumpSound);
    }
    else
    {
        vy = STOMP_BOUNCE_SPEED;
    }
    bounced = true;
}

void Player::pressButton(float step, float& vx, float& vy, float& sign)
{
    if (controller->jumping)
    {
        // The rising speed falls linearly to 70 % over the longest hold.
        bounced = true;
        const float jump = step * (controller->boosted ? BOOSTED_JUMP_FACTOR : JUMP_FACTOR);
        // This equals jump minus 0.3 * jump * jumpTime / limit: at 1/60 s, 3.6 at the start of the
        // hold and 2.52 at the limit, or 7.2 and 5.04 from a pad.
        vy = jump + ((1.0F - controller->jumpTime / GameController::JUMP_HOLD_LIMIT) * jump - jump) * 0.3F;
        if (controller->boosted)
        {
            // state still holds the previous step, so the pad sound plays only on the step that
            // leaves standing or running ground.
            if (state == PlayerState::STAND || state == PlayerState::RUN)
                effects::start(bounceJumpSound);
            if (!bounceTrail->isActive())
                bounceTrail->resume();
        }
        return;
    }

    if (footing.wallSide != 0 && !footing.grounded)
        setDirection(footing.wallSide < 0 ? DIRECTION_LEFT : DIRECTION_RIGHT); // away from the wall
    if (!footing.grounded && footing.wallSide == 0)
        return; // the press waits for ground or a wall until the controller gives it up

    if (direction != DIRECTION_LEFT)
        sign = 1.0F;
    vx = step * RUN_FACTOR * sign;
    stuck = false;
    if (controller->pressCount > 1)
        controller->pressCount = 1;
    controller->doubleTapped = false;
    controller->jumping = true;
    controller->jumpTime = 0.0F;
    // Boosted only when a bounce pad was touched this step and still exists.
    const auto pad = touchedBouncePad.lock();
    controller->boosted = pad != nullptr;
    if (pad)
        pad->trigger();
    effects::start(jumpSound);
}

void Player::land()
{
    airborne = false;
    effects::playOnce(SoundEvents::STEP);
    dustOrigin = getPosition();
    effects::addParticles(getLevelNode(), "land_dust.json", getPosition() + tessel::Vector2(0.0F, -DUST_DROP),
                          EFFECT_Z);
}

void Player::setState(PlayerState newState)
{
    // Every picture is hidden first, so exactly one is shown after the switch (none for NONE).
    for (const auto& picture : {runSprite, jumpSprite, wallSlideSprite, rockSprite, standSprite})
        picture->setVisible(false);

    if (newState == PlayerState::WALL_SLIDE)
    {
        if (!effects::isPlayingOrStarting(slideSound))
            effects::start(slideSound);
        if (slideSpeedParameter)
            slideSpeedParameter.setValue(std::clamp(body->velocity.y / SLIDE_SPEED_SCALE, 0.0F, 1.0F));
    }
    else if (effects::isPlayingOrStarting(slideSound))
    {
        effects::stop(slideSound, true);
    }

    // The bounce trail stops once the runner is out of the jump state and no longer rising.
    if (newState != PlayerState::JUMP && body->velocity.y <= 0.0F && bounceTrail->isActive())
        bounceTrail->stop();

    // Dust and the wall-hit sound only mark the step that enters the slide; wallSide -1 puts the
    // dust 64 units to the right.
    if (newState == PlayerState::WALL_SLIDE && state != PlayerState::WALL_SLIDE)
    {
        const tessel::Vector2 towardsWall(-static_cast<float>(footing.wallSide) * DUST_DROP, 0.0F);
        effects::addParticles(getLevelNode(), "dust.json", getPosition() + towardsWall, EFFECT_Z);
        effects::start(wallHitSound);
    }

    switch (newState)
    {
    case PlayerState::STAND:
        standSprite->setVisible(true);
        break;
    case PlayerState::RUN:
        runSprite->setVisible(true);
        // While running, a step sound plays at most once per 0.25 s; stepTimer also grows while
        // dead.
        if (stepTimer >= STEP_SOUND_INTERVAL)
        {
            stepTimer = 0.0F;
            SoundManager::getInstance().playSound(effects::soundGuid(SoundEvents::STEP));
        }
        break;
    case PlayerState::JUMP:
        jumpSprite->setVisible(true);
        break;
    case PlayerState::WALL_SLIDE:
        wallSlideSprite->setVisible(true);
        break;
    case PlayerState::ROCK:
        rockSprite->setVisible(true);
        break;
    case PlayerState::NONE:
        break;
    }
    // Stored last so the checks above compare against the previous state.
    state = newState;
}

void Player::spawnDust()
{
    effects::addParticles(getLevelNode(), "dust.json", getPosition() + tessel::Vector2(0.0F, -DUST_DROP),
                          EFFECT_Z);
    dustOrigin = getPosition();
}

void Player::spawn()
{
    if (const auto world = getScene())
    {
        // Spawning a runner starts the world and hides the start label.
        world->setStarted(true);
        world->setStartLabelVisible(false);
    }
    ready = false;
    alive = true;
    controller->pressed = false; // the press that spawned the runner does not also jump
    effects::addParticles(getLevelNode(), "spawn_sparkles.json", getPosition(), EFFECT_Z);
    // The starting speed is one running step at 60 Hz, 2.4 towards the facing direction.
    body->velocity =
        tessel::Vector2(RUN_FACTOR * (1.0F / 60.0F) * (direction != DIRECTION_LEFT ? 1.0F : -1.0F), 0.0F);
    effects::start(spawnSound);
}

void Player::showDeathPicture(const std::shared_ptr<tessel::scene::Sprite>& picture, float opacity)
{
    // The picture moves from the runner to the level node, so it stays visible while update hides
    // the dead runner.
    picture->removeFromParent();
    if (const auto level = getLevelNode())
        level->addChild(picture);
    picture->setOpacity(opacity);
    picture->setPosition(getPosition());
}

void Player::die()
{
    // Repeat calls do nothing, so each death is counted and reported once.
    if (!alive)
        return;
    showDeathPicture(corpseSprite, 1.0F);
    corpseSprite->animate(std::make_shared<tessel::scene::Fade>(CORPSE_FADE_TIME, 0.0F, false));
    showDeathPicture(ghostSprite, GHOST_OPACITY);
    ghostSprite->animate(
        std::make_shared<tessel::scene::Parallel>(std::vector<std::shared_ptr<tessel::scene::Animator>>{
            std::make_shared<tessel::scene::Move>(GHOST_TIME, tessel::Vector2(0.0F, GHOST_RISE), true),
            std::make_shared<tessel::scene::Fade>(GHOST_TIME, 0.0F, false)}));

    body->velocity = tessel::Vector2();
    alive = false;
    effects::start(deathSound);
    effects::stop(slideSound, true);
    // The world is told before deathCount grows, so onPlayerDied still sees the earlier count.
    if (const auto world = getScene())
        world->onPlayerDied(*this);
    ++deathCount;
}

void Player::reset()
{
    // alive stays false; ready lets the next press spawn the runner at the spawn point.
    Entity::reset();
    moveToSpawnPoint();
    ghostSprite->stopAnimation();
    ghostSprite->removeFromParent();
    corpseSprite->removeFromParent();
    ready = true;
}
} // namespace Grimvale
