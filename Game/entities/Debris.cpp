#include "entities/Debris.h"

#include "entities/Effects.h"
#include "entities/Entity.h"
#include "entities/GameWorld.h"
#include "entities/Object.h"
#include "physics/Physics.h"
#include "tessel/core/RandomStream.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Sprite.h"

#include <string>

namespace Grimvale
{
namespace
{
constexpr float LAUNCH_SPEED = 2.5F;
constexpr float EXTRA_FALL = 20.0F;
constexpr float DEBRIS_Z = 100.0F;
constexpr uint32_t DEBRIS_PICTURES = 3;
// Used when the picture is missing, so the piece still falls and lands.
constexpr float FALLBACK_SIZE = 16.0F;
} // namespace

std::shared_ptr<Debris> Debris::create(const tessel::Vector2& launchDirection,
                                       const std::weak_ptr<GameWorld>& scene)
{
    auto piece = std::make_shared<Debris>(launchDirection, scene);
    return piece->init() ? piece : nullptr;
}

// The piece moves with the simulation's steps (its object updates it), never with the frames:
// an online race must run it the same on every machine, and a paused level must hold it.
Debris::Debris(const tessel::Vector2& initLaunchDirection, const std::weak_ptr<GameWorld>& scene)
    : world(scene), launchDirection(initLaunchDirection)
{
    if (const auto owner = scene.lock())
        physics = owner->getPhysicsWorld();
}

Debris::~Debris()
{
    if (body && physics)
        physics->removeBody(body);
}

bool Debris::init()
{
    // The picture sets the body's size: a draw of the simulation.
    const auto owner = world.lock();
    const uint32_t picture =
        (owner ? owner->getRandom() : tessel::processRandom()).nextInt(DEBRIS_PICTURES) + 1;
    sprite = effects::makeSprite("debris" + std::to_string(picture) + ".png");
    sprite->setZ(DEBRIS_Z);
    addChild(sprite);

    if (!physics)
        return true;
    tessel::Size2 size = sprite->getSize();
    if (size.width <= 0.0F || size.height <= 0.0F)
        size = tessel::Size2(FALLBACK_SIZE, FALLBACK_SIZE);
    BodyDefinition definition;
    definition.type = BODY_DYNAMIC;
    definition.sensor = false;
    definition.shape = SHAPE_BOX;
    definition.width = size.width / PIXELS_PER_UNIT;
    definition.height = size.height / PIXELS_PER_UNIT;
    definition.category = CATEGORY_DEBRIS;
    definition.mask = CATEGORY_OBJECT;
    definition.owner = sharedNode();
    body = physics->createBody(definition);
    if (body)
        body->velocity = tessel::Vector2(launchDirection.x, LAUNCH_SPEED);
    return true;
}

void Debris::update(float delta)
{
    if (!body)
        return;
    tessel::Vector2 velocity = body->velocity;
    velocity.y -= EXTRA_FALL * delta;
    if (!body->contacts.empty() && firstContact)
    {
        firstContact = false;
        velocity.x = 0.0F;
    }
    body->velocity = velocity;
    setPosition(toSceneUnits(body->position));
}

void Debris::setPosition(const tessel::Vector2& newPosition)
{
    if (body)
        body->moveTo(toWorldUnits(newPosition));
    Node::setPosition(newPosition);
}
} // namespace Grimvale
