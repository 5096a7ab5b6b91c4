#pragma once

#include "physics/BodyDefinition.h"
#include "physics/Contact.h"
#include "physics/Space.h"
#include "tessel/math/AABB2.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Grimvale
{
class Physics;

// A box or circle of the physics world. Entities read and write `position`, `velocity` and `active`
// directly and read `contacts`; the grid fields belong to the world.
class Body : public std::enable_shared_from_this<Body>
{
    friend class Physics;

public:
    Body(const std::weak_ptr<Physics>& world, const BodyDefinition& definition);
    virtual ~Body() = default;

    // Must follow every change of `position` made outside the step.
    void updateCell();
    // Places the body (world units) and files it under its new cell.
    void moveTo(const tessel::Vector2& newPosition);

    std::shared_ptr<Physics> getPhysics() const { return physics.lock(); }
    int32_t getCellColumn() const { return cellColumn; }
    int32_t getCellRow() const { return cellRow; }
    int32_t getCellIndex() const { return cellIndex; }
    // The spaces around the body's cell, its own included, ordered by cell index without duplicates.
    const std::vector<std::shared_ptr<Space>>& getNeighbourSpaces() const { return neighbourSpaces; }
    bool isMoving() const { return moving; }
    bool isBox() const { return shape == SHAPE_BOX; }
    bool isCircle() const { return shape == SHAPE_CIRCLE; }

    int32_t type;
    bool sensor;
    int32_t shape;
    tessel::Vector2 position;
    float width;
    float height;
    float radius;
    float density;
    float mass;
    float friction;
    tessel::Vector2 velocity;
    std::weak_ptr<tessel::scene::Node> owner;
    uint32_t category;
    uint32_t mask;
    tessel::AABB2 localBounds;
    std::vector<Contact> contacts;
    bool active = true;

private:
    void leaveGrid();

    std::weak_ptr<Physics> physics;
    int32_t cellColumn = 0;
    int32_t cellRow = 0;
    int32_t cellIndex = -1;
    // A sorted vector rather than a tree: it is walked for every stepped body in every sub-step.
    std::vector<std::shared_ptr<Space>> neighbourSpaces;
    bool moving = false;
};
} // namespace Grimvale
