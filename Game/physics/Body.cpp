#include "physics/Body.h"

#include "physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Grimvale
{
namespace
{
constexpr float PI_FLOAT = 3.1415927F;

// Far enough for any level, near enough that column + row × columns cannot overflow.
constexpr float CELL_COORDINATE_LIMIT = 1000000.0F;

float areaOf(const BodyDefinition& definition)
{
    if (definition.shape == SHAPE_BOX)
        return definition.width * definition.height;
    if (definition.shape == SHAPE_CIRCLE)
        return PI_FLOAT * definition.radius * definition.radius;
    return 0.0F;
}

tessel::AABB2 localBoundsOf(const BodyDefinition& definition)
{
    if (definition.shape == SHAPE_CIRCLE)
        return {{-definition.radius, -definition.radius}, {definition.radius, definition.radius}};
    const tessel::Vector2 half(definition.width / 2.0F, definition.height / 2.0F);
    return {-half, half};
}

// Cells are found with ceil, not floor. Wild positions (far away, NaN) are clamped so that the
// conversion to an integer stays defined; they only add candidates that the exact tests reject.
int32_t cellCoordinate(float position, float minimum)
{
    const float cell = std::ceil((position - minimum) / Physics::CELL_SIZE);
    if (std::isnan(cell))
        return 0;
    return static_cast<int32_t>(std::clamp(cell, -CELL_COORDINATE_LIMIT, CELL_COORDINATE_LIMIT));
}
} // namespace

Body::Body(const std::weak_ptr<Physics>& world, const BodyDefinition& definition)
    : type(definition.type), sensor(definition.sensor), shape(definition.shape),
      position(definition.position), width(definition.width), height(definition.height),
      radius(definition.radius), density(definition.density), mass(definition.density * areaOf(definition)),
      friction(definition.friction), owner(definition.owner), category(definition.category),
      mask(definition.mask), localBounds(localBoundsOf(definition)), physics(world)
{
}

void Body::moveTo(const tessel::Vector2& newPosition)
{
    position = newPosition;
    updateCell();
}

void Body::updateCell()
{
    const auto world = physics.lock();
    if (!world)
        return;

    const tessel::Vector2& minimum = world->getWorldBounds().min;
    const int32_t column = cellCoordinate(position.x, minimum.x);
    const int32_t row = cellCoordinate(position.y, minimum.y);
    const int32_t newIndex = column + row * world->getColumns();
    if (newIndex == cellIndex && cellIndex != -1)
        return;

    const auto self = shared_from_this();
    if (cellIndex != -1)
    {
        auto& oldBodies = world->getSpace(cellIndex)->bodies;
        const auto found = std::find(oldBodies.begin(), oldBodies.end(), self);
        if (found != oldBodies.end())
            oldBodies.erase(found);
    }

    cellColumn = column;
    cellRow = row;
    cellIndex = newIndex;
    world->getSpace(cellIndex)->bodies.push_back(self);

    neighbourSpaces.clear();
    for (int32_t r = std::max(cellRow - 1, 0); r <= cellRow + 1; ++r)
        for (int32_t c = std::max(cellColumn - 1, 0); c <= cellColumn + 1; ++c)
            neighbourSpaces.push_back(world->getSpace(c + r * world->getColumns()));
    // Rows and columns beyond the grid's edge can name a cell twice.
    const auto byIndex = [](const std::shared_ptr<Space>& left, const std::shared_ptr<Space>& right)
    { return left->cellIndex < right->cellIndex; };
    std::sort(neighbourSpaces.begin(), neighbourSpaces.end(), byIndex);
    neighbourSpaces.erase(std::unique(neighbourSpaces.begin(), neighbourSpaces.end()), neighbourSpaces.end());
}

void Body::leaveGrid()
{
    if (const auto world = physics.lock(); world && cellIndex != -1)
    {
        auto& cellBodies = world->getSpace(cellIndex)->bodies;
        const auto found = std::find(cellBodies.begin(), cellBodies.end(), shared_from_this());
        if (found != cellBodies.end())
            cellBodies.erase(found);
    }
    // A removed body belongs to no world any more: a later updateCell must not put it back.
    physics.reset();
    cellIndex = -1;
    neighbourSpaces.clear();
    contacts.clear();
}
} // namespace Grimvale
