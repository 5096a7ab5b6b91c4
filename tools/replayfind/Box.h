#pragma once

namespace Grimvale
{
class Body;
}

namespace replayfind
{
// An upright box in scene units.
struct Box
{
    float left = 0.0F;
    float bottom = 0.0F;
    float right = 0.0F;
    float top = 0.0F;

    bool overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    bool isInside(const Box& other) const
    {
        return other.left <= left && right <= other.right && other.bottom <= bottom && top <= other.top;
    }
    // How far the box reaches out of `other` (0 when inside it), in scene units.
    float reachOutside(const Box& other) const;
};

// A body's box in scene units.
Box boxOf(const Grimvale::Body& body);
} // namespace replayfind
