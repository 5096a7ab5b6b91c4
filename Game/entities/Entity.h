#pragma once

#include "tessel/math/Vector2.h"
#include "tessel/scene/Node.h"

#include <cstdint>
#include <memory>

namespace Grimvale
{
class Body;
class GameWorld;

// Bodies measure in world units of 400 scene units.
tessel::Vector2 toWorldUnits(const tessel::Vector2& scenePosition);
tessel::Vector2 toSceneUnits(const tessel::Vector2& worldPosition);

// What a contact reader touched.
enum class EntityKind : int32_t
{
    OBJECT = 2,
    CHECK_POINT = 3,
    FINISH_POINT = 4,
    ENEMY = 5,
    PLAYER = 6
};

// The living entity that owns a body, empty when there is none.
std::shared_ptr<class Entity> ownerEntity(const Body& body);

// Every thing that lives in a level: a node with an id, a kind, a state it can be reset to, a
// parallax depth and mirroring through negative scale. The node position is always the base
// position plus the parallax offset.
class Entity : public tessel::scene::Node
{
public:
    Entity(uint32_t entityId, EntityKind entityKind, const std::weak_ptr<GameWorld>& owner);

    void setPosition(const tessel::Vector2& newPosition) override;
    const tessel::Vector2& getPosition() const override { return basePosition; }
    void setScale(const tessel::Vector2& newScale) override;
    const tessel::Vector2& getScale() const override { return scale; }

    virtual void update(float delta);
    virtual void reset();
    virtual void activate() {}
    virtual void setConnectedEntity(const std::shared_ptr<Entity>& entity);
    virtual void setFlippedX(bool flipped);
    virtual bool isFlippedX() const { return flippedX; }
    virtual void setFlippedY(bool flipped);
    virtual bool isFlippedY() const { return flippedY; }

    // Remembers the state `reset` returns to and goes there at once. Rotation in radians.
    void setInitialState(const tessel::Vector2& position, float rotation, const tessel::Vector2& initScale,
                         bool initFlippedX, bool initFlippedY, float initDepth);

    uint32_t getId() const { return id; }
    EntityKind getKind() const { return kind; }
    std::shared_ptr<Entity> getConnectedEntity() const { return connectedEntity.lock(); }
    std::shared_ptr<GameWorld> getScene() const { return scene.lock(); }
    float getDepth() const { return depth; }
    void setDepth(float newDepth) { depth = newDepth; }
    const tessel::Vector2& getPositionOffset() const { return positionOffset; }

protected:
    // Places the node at base position plus offset without touching any body.
    void placeNode();
    void applyNodeScale();
    // The level node of the scene, where effects that outlive the entity's picture go.
    std::shared_ptr<tessel::scene::Node> getLevelNode() const;

    uint32_t id;
    EntityKind kind;
    std::weak_ptr<GameWorld> scene;
    float depth = 0.0F;
    std::weak_ptr<Entity> connectedEntity;
    tessel::Vector2 initialPosition;
    float initialRotation = 0.0F;
    tessel::Vector2 initialScale{1.0F, 1.0F};
    bool initialFlippedX = false;
    bool initialFlippedY = false;
    float initialDepth = 0.0F;
    bool flippedX = false;
    bool flippedY = false;
    tessel::Vector2 scale{1.0F, 1.0F};
    tessel::Vector2 basePosition;
    tessel::Vector2 positionOffset;
};
} // namespace Grimvale
