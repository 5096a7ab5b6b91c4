/*
 * Keeps the bodies and a grid of spaces keyed by cell index, and advances them a step at a time.
 * Each step runs SUBSTEP_COUNT passes in which every steppable body moves a fraction of its
 * velocity, is refiled in the grid, collides with nearby bodies nearest first and has its velocity
 * rebuilt from the move that survived. Gravity, lessened by friction, comes after all passes.
 * While stepping, the world is locked, and createBody and removeBody assert it is not.
 */
#include "physics/Physics.h"

#include "physics/Collision.h"
#include "tessel/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace Grimvale
{
namespace
{
// The candidate list is a member reused by every collide call; this only spares its first growth.
constexpr std::size_t INITIAL_CANDIDATE_CAPACITY = 10;
constexpr float SUBSTEPS = static_cast<float>(Physics::SUBSTEP_COUNT);

float manhattanDistance(const tessel::Vector2& a, const tessel::Vector2& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

// Compares addresses, which keeps one contact per pair across the sub-steps.
bool hasContactWith(const Body& body, const Body& other)
{
    return std::any_of(body.contacts.begin(), body.contacts.end(),
                       [&other](const Contact& contact) { return contact.other.get() == &other; });
}

bool filtersAccept(const Body& a, const Body& b)
{
    // Both sides must accept: a.mask 1 with b.category 1 still fails if b.mask misses a.category.
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
}

float combinedFriction(const Body& a, const Body& b)
{
    // Geometric mean: 0.25 and 1 give 0.5; either side at 0 gives 0.
    return std::sqrt(a.friction * b.friction);
}
} // namespace

// columns is the stride of Body::updateCell's column + row × columns; only the width is divided
// here.
Physics::Physics(const tessel::Vector2& initGravity, const tessel::AABB2& initWorldBounds)
    : gravity(initGravity), worldBounds(initWorldBounds),
      columns(static_cast<int32_t>(std::ceil((initWorldBounds.max.x - initWorldBounds.min.x) / CELL_SIZE)))
{
    candidates.reserve(INITIAL_CANDIDATE_CAPACITY);
}

Physics::~Physics()
{
    // Contacts and neighbour sets point back at bodies and spaces; break those cycles so that
    // everything nobody else holds is freed with the world.
    for (const auto& body : bodies)
        body->leaveGrid();
    // Bodies still filed in a space are released as well, not only those in the list.
    for (const auto& [index, space] : spaces)
        for (const auto& body : space->bodies)
            body->leaveGrid();
}

std::shared_ptr<Body> Physics::createBody(const BodyDefinition& definition)
{
    TESSEL_ASSERT(!locked && "World is locked");
    if (definition.shape != SHAPE_BOX && definition.shape != SHAPE_CIRCLE)
        return nullptr;

    // The body keeps only a weak pointer and so does not keep the world alive.
    const auto self = weak_from_this();
    TESSEL_ASSERT(!self.expired() && "Physics must be owned by a shared pointer");
    auto body = std::make_shared<Body>(self, definition);
    // The body is filed in the grid before it joins the list.
    body->updateCell();
    bodies.push_back(body);
    return body;
}

void Physics::removeBody(const std::shared_ptr<Body>& body)
{
    TESSEL_ASSERT(!locked && "World is locked");
    const auto found = std::find(bodies.begin(), bodies.end(), body);
    if (found == bodies.end())
        return;
    bodies.erase(found);
    // Other bodies' contacts naming it stay until the next step clears every contact.
    body->leaveGrid();
}

std::shared_ptr<Space> Physics::getSpace(int32_t cellIndex)
{
    // Spaces are made on first request, so the map holds only cells that were asked for.
    auto& space = spaces[cellIndex];
    if (!space)
    {
        space = std::make_shared<Space>();
        space->cellIndex = cellIndex;
    }
    return space;
}

void Physics::stopAll()
{
    for (const auto& body : bodies)
    {
        body->contacts.clear();
        body->velocity = {};
    }
}

bool Physics::isSteppable(const Body& body) const
{
    // A body at rest is stepped only as a sensor, so sensors still find what enters them.
    return body.active && body.type != BODY_STATIC && (body.moving || body.sensor);
}

void Physics::step(float delta)
{
    // The negated test also rejects NaN.
    if (!(delta > 0.0F))
        return; // velocities are rebuilt by dividing by delta

    locked = true;
    for (const auto& body : bodies)
    {
        body->contacts.clear();
        // moving is fixed here for the whole step, so a body blocked in one pass is still stepped
        // in the later ones.
        body->moving = body->velocity != tessel::Vector2();
    }

    // Indexed walks: nothing outside the world runs while it is locked, so the list stays as it is.
    for (int subStep = 0; subStep < SUBSTEP_COUNT; ++subStep)
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (isSteppable(*bodies[i]))
                stepBody(*bodies[i], delta);

    // Gravity comes after all passes, so it acts from the next step on and takes its friction from
    // this step's contacts.
    for (const auto& body : bodies)
        if (body->active && body->type == BODY_DYNAMIC)
            applyGravity(*body, delta);
    locked = false;
}

void Physics::stepBody(Body& body, float delta)
{
    tessel::Vector2 displacement;
    if (body.moving)
    {
        // Each pass moves 1/SUBSTEP_COUNT of velocity × delta; the rebuild below inverts this, so
        // an unblocked axis keeps its speed.
        displacement = {body.velocity.x * delta / SUBSTEPS, body.velocity.y * delta / SUBSTEPS};
        body.position += displacement;
        body.updateCell();
    }
    collide(body, displacement);
    if (body.moving) // a blocked axis ends with a zero displacement and so a zero speed
        body.velocity = {displacement.x / delta * SUBSTEPS, displacement.y / delta * SUBSTEPS};
}

void Physics::collide(Body& a, tessel::Vector2& displacement)
{
    collectCandidates(a);
    const tessel::Vector2 origin = a.position;
    // Sorting by Manhattan distance from a's moved position lets nearer bodies push a first; the
    // order is not redone as a moves.
    std::sort(
        candidates.begin(), candidates.end(),
        [&origin](const std::shared_ptr<Body>& left, const std::shared_ptr<Body>& right)
        { return manhattanDistance(origin, left->position) < manhattanDistance(origin, right->position); });
    for (const auto& b : candidates)
        respond(a, b, displacement);
    candidates.clear();
}

void Physics::collectCandidates(const Body& a)
{
    candidates.clear();
    for (const auto& space : a.neighbourSpaces)
        for (const auto& b : space->bodies)
            if (b.get() != &a && b->active && filtersAccept(a, *b) && collision::boundsOverlap(a, *b))
                candidates.push_back(b);
}

void Physics::respond(Body& a, const std::shared_ptr<Body>& b, tessel::Vector2& displacement)
{
    if (!collision::shapesOverlap(a, *b))
        return;

    const tessel::Vector2 n = collision::normal(a, *b);
    // A pair with a sensor is never pushed apart, but still gets contacts below.
    if (!a.sensor && !b->sensor)
    {
        collision::separate(a, *b, displacement);
        a.updateCell();
        b->updateCell();
        // An axis with a non-zero normal is blocked: n (1, 0) zeroes displacement.x and so the
        // rebuilt velocity.x; box–circle pairs and diagonal box ties block nothing.
        if (n.x != 0.0F)
            displacement.x = 0.0F;
        if (n.y != 0.0F)
            displacement.y = 0.0F;
    }

    if (hasContactWith(a, *b))
        return;
    // The velocities are those of this moment: a's is rebuilt only after the whole pass.
    const float speedOfA = a.mass * (a.velocity.x * -n.x + a.velocity.y * -n.y);
    // For example, mass 2, velocity (0, −3) and n (0, 1) give 2 × 3 = 6, the speed into b.
    a.contacts.push_back({a.shared_from_this(), b, n, speedOfA});
    // b gets the mirrored contact with −n unless it already holds one, so each side records the
    // pair once.
    if (!hasContactWith(*b, a))
    {
        const float speedOfB = b->mass * (b->velocity.x * n.x + b->velocity.y * n.y);
        b->contacts.push_back({b, a.shared_from_this(), -n, speedOfB});
    }
}

void Physics::applyGravity(Body& body, float delta) const
{
    float wallFriction = 0.0F;  // contacts whose normal has an x part
    float floorFriction = 0.0F; // contacts whose normal has a y part
    for (const auto& contact : body.contacts)
    {
        // Only the strongest friction in each direction counts.
        const float combined = combinedFriction(body, *contact.other);
        if (contact.normal.x != 0.0F)
            wallFriction = std::max(wallFriction, combined);
        if (contact.normal.y != 0.0F)
            floorFriction = std::max(floorFriction, combined);
    }
    // Floor contacts weaken the sideways pull and wall contacts the vertical one, and friction of
    // 1 or more cancels it: gravity (0, −10), wall friction 0.5 and delta 0.1 add −0.5 to
    // velocity.y.
    body.velocity.x += gravity.x * (1.0F - std::min(floorFriction, 1.0F)) * delta;
    body.velocity.y += gravity.y * (1.0F - std::min(wallFriction, 1.0F)) * delta;
}
} // namespace Grimvale
