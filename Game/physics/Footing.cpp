/*
 * Sorts one normal into floor, ceiling or wall; a later wall touch overwrites wallSide.
 */
#include "physics/Footing.h"

namespace Grimvale
{
void Footing::touch(const tessel::Vector2& normal)
{
    if (normal.y > 0.0F)
        grounded = true;
    else if (normal.y < 0.0F)
        hitCeiling = true;
    if (normal.x != 0.0F)
        wallSide = normal.x < 0.0F ? -1 : 1;
}
} // namespace Grimvale
