#pragma once

#include "tessel/math/Vector2.h"

namespace Grimvale
{
class Body;

// The exact geometry of one pair, each body taken at its current position.
namespace collision
{
// A difference below this counts as overlap, so bodies that exactly touch overlap.
constexpr float OVERLAP_TOLERANCE = 2e-37F;
// The gap left between two solid bodies after a push.
constexpr float SEPARATION_MARGIN = 0.0005F;

// World boxes overlap on both axes, boundaries included.
bool boundsOverlap(const Body& a, const Body& b);
bool shapesOverlap(const Body& a, const Body& b);
// From b towards a: a unit vector, or (0, 0) for a box and a circle and for boxes on a diagonal.
tessel::Vector2 normal(const Body& a, const Body& b);
// Moves a (only a) out of b; `displacement` is a's move in this sub-step.
void separate(Body& a, const Body& b, const tessel::Vector2& displacement);
} // namespace collision
} // namespace Grimvale
