/*
 * Gives checkpoints and finish points a static box sensor in the scene's physics world and keeps
 * it at the node's position. The world is taken from the scene once, at construction. makeSensor
 * creates the body where the node stands at that moment, setPosition keeps the two in step
 * afterwards, and the destructor removes the body.
 */
#include "entities/Marker.h"

#include "entities/GameWorld.h"
#include "entities/Object.h"
#include "physics/Physics.h"

namespace Grimvale
{
Marker::Marker(uint32_t id, EntityKind kind, const std::weak_ptr<GameWorld>& scene) : Entity(id, kind, scene)
{
    if (const auto world = scene.lock())
        physics = world->getPhysicsWorld();
}

Marker::~Marker()
{
    if (body && physics)
        physics->removeBody(body);
}

bool Marker::makeSensor()
{
    if (!physics)
        return false;
    BodyDefinition definition;
    definition.type = BODY_STATIC;
    definition.sensor = true;
    definition.shape = SHAPE_BOX;
    definition.position = toWorldUnits(getPosition());
    definition.width = SENSOR_WIDTH;
    definition.height = SENSOR_HEIGHT;
    definition.category = CATEGORY_MARKER;
    definition.owner = sharedNode();
    body = physics->createBody(definition);
    // False when there is no physics world or no body was made; the marker then senses nothing.
    return body != nullptr;
}

void Marker::setPosition(const tessel::Vector2& newPosition)
{
    if (body)
    {
        body->position = toWorldUnits(newPosition);
        body->updateCell();
    }
    Entity::setPosition(newPosition);
}
} // namespace Grimvale
