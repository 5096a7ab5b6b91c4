#pragma once

#include "tessel/math/Vector2.h"

#include <memory>
#include <vector>

namespace Grimvale
{
class Body;
class Level;

// Where a runner would land: the solid boxes of a level (ground, rock, spikes, anything that holds
// a runner up or hurts it), read from their live bodies, so a melted or broken block no longer
// counts. Scene units throughout.
class FloorMap
{
public:
    FloorMap() = default;
    explicit FloorMap(const Level& level);

    // The top of the highest solid box under the point (not above it), within COLUMN_HALF_WIDTH
    // of it on x, as wide as a runner's feet; the level's bottom when nothing is there, which is
    // where a fall leaves the level.
    float floorBelow(float x, float y) const;
    // The lowest floor under the runner's line from `from` to `horizontalReach` units along x
    // (either sign), looked at every SAMPLE_SPACING units.
    float lowestFloorAlong(const tessel::Vector2& from, float horizontalReach) const;

    float getBottom() const { return bottom; }

    static constexpr float SAMPLE_SPACING = 40.0F;
    // Half the width of the column a floor is looked for in: the narrow gaps between the spikes of
    // a row are not holes in the floor.
    static constexpr float COLUMN_HALF_WIDTH = 20.0F;

private:
    std::vector<std::shared_ptr<const Body>> solids;
    float bottom = 0.0F;
};
} // namespace Grimvale
