#pragma once

#include "physics/Body.h"
#include "physics/BodyDefinition.h"
#include "physics/Space.h"
#include "tessel/math/AABB2.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Grimvale
{
// Scene units per world unit: a node position is its body's position times this.
constexpr float PIXELS_PER_UNIT = 400.0F;

// The game's own collision world: boxes and circles on a sparse uniform grid, stepped in sub-steps.
// Only the stepped body is ever moved; touches are recorded as contacts on both bodies.
// Must be owned by a shared pointer: bodies keep a weak reference to their world.
class Physics : public std::enable_shared_from_this<Physics>
{
public:
    static constexpr float CELL_SIZE = 0.8F;
    static constexpr int SUBSTEP_COUNT = 6;

    Physics(const tessel::Vector2& initGravity, const tessel::AABB2& initWorldBounds);
    virtual ~Physics();

    // Empty when the shape is neither a box nor a circle.
    std::shared_ptr<Body> createBody(const BodyDefinition& definition);
    // The body leaves the step, the grid and every later search; unknown bodies are ignored.
    void removeBody(const std::shared_ptr<Body>& body);
    void step(float delta);
    void stopAll();
    std::shared_ptr<Space> getSpace(int32_t cellIndex);

    const tessel::Vector2& getGravity() const { return gravity; }
    const std::vector<std::shared_ptr<Body>>& getBodies() const { return bodies; }
    const tessel::AABB2& getWorldBounds() const { return worldBounds; }
    int32_t getColumns() const { return columns; }
    bool isLocked() const { return locked; }
    const std::map<int32_t, std::shared_ptr<Space>>& getSpaces() const { return spaces; }

private:
    bool isSteppable(const Body& body) const;
    void stepBody(Body& body, float delta);
    void collide(Body& a, tessel::Vector2& displacement);
    void collectCandidates(const Body& a);
    void respond(Body& a, const std::shared_ptr<Body>& b, tessel::Vector2& displacement);
    void applyGravity(Body& body, float delta) const;

    tessel::Vector2 gravity;
    std::vector<std::shared_ptr<Body>> bodies;
    tessel::AABB2 worldBounds;
    int32_t columns = 0;
    bool locked = false;
    std::map<int32_t, std::shared_ptr<Space>> spaces;
    // Reused from one stepped body to the next.
    std::vector<std::shared_ptr<Body>> candidates;
};
} // namespace Grimvale
