/*
 * Implements the base entity. Its node position is always the base position plus a parallax
 * offset, and its node scale is the stored scale with each axis negated when flipped. It also
 * converts between body and scene units and finds the entity that owns a body.
 */
#include "entities/Entity.h"

#include "entities/GameWorld.h"
#include "entities/Level.h"
#include "physics/Physics.h"

namespace Grimvale
{
tessel::Vector2 toWorldUnits(const tessel::Vector2& scenePosition)
{
    // For example, with PIXELS_PER_UNIT at 400, the scene point (800, 200) becomes (2, 0.5).
    return tessel::Vector2(scenePosition.x / PIXELS_PER_UNIT, scenePosition.y / PIXELS_PER_UNIT);
}

tessel::Vector2 toSceneUnits(const tessel::Vector2& worldPosition)
{
    return worldPosition * PIXELS_PER_UNIT;
}

std::shared_ptr<Entity> ownerEntity(const Body& body)
{
    // Empty when the owner has expired or is not an Entity.
    return std::dynamic_pointer_cast<Entity>(body.owner.lock());
}

Entity::Entity(uint32_t entityId, EntityKind entityKind, const std::weak_ptr<GameWorld>& owner)
    : id(entityId), kind(entityKind), scene(owner)
{
}

void Entity::setPosition(const tessel::Vector2& newPosition)
{
    basePosition = newPosition;
    placeNode();
}

void Entity::placeNode()
{
    // Only the node moves. Subclasses that own bodies move them in their setPosition overrides.
    Node::setPosition(basePosition + positionOffset);
}

void Entity::setScale(const tessel::Vector2& newScale)
{
    scale = newScale;
    applyNodeScale();
}

void Entity::applyNodeScale()
{
    // Flips are kept apart from the scale, so getScale returns the unflipped value.
    Node::setScale(tessel::Vector2(flippedX ? -scale.x : scale.x, flippedY ? -scale.y : scale.y));
}

void Entity::setFlippedX(bool flipped)
{
    flippedX = flipped;
    applyNodeScale();
}

void Entity::setFlippedY(bool flipped)
{
    flippedY = flipped;
    applyNodeScale();
}

void Entity::update(float /*delta*/)
{
    // Depth 0 means no parallax, and the offset is left as it is.
    if (depth == 0.0F)
        return;
    const auto world = scene.lock();
    if (!world)
        return;
    // For example, depth 50 with the camera at x 1000 shifts the node by 500 along x only.
    positionOffset = tessel::Vector2(depth / 100.0F * world->getCameraPosition().x, 0.0F);
    placeNode();
}

void Entity::reset()
{
    // These setters are virtual, so subclass overrides run here, such as the one that moves a
    // body.
    setPosition(initialPosition);
    setRotation(initialRotation);
    setScale(initialScale);
    setFlippedX(initialFlippedX);
    setFlippedY(initialFlippedY);
    // Only the depth is restored here; its offset is recomputed on the next update.
    depth = initialDepth;
}

void Entity::setConnectedEntity(const std::shared_ptr<Entity>& entity)
{
    connectedEntity = entity;
}

void Entity::setInitialState(const tessel::Vector2& position, float rotation,
                             const tessel::Vector2& initScale, bool initFlippedX, bool initFlippedY,
                             float initDepth)
{
    initialPosition = position;
    initialRotation = rotation;
    initialScale = initScale;
    initialFlippedX = initFlippedX;
    initialFlippedY = initFlippedY;
    initialDepth = initDepth;
    // This calls the possibly overridden reset, so the subclass must be fully set up before this
    // is called.
    reset();
}

std::shared_ptr<tessel::scene::Node> Entity::getLevelNode() const
{
    const auto world = scene.lock();
    // Null when the scene is gone.
    return world ? std::static_pointer_cast<tessel::scene::Node>(world->getLevel()) : nullptr;
}
} // namespace Grimvale
