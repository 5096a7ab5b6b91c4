#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Grimvale
{
class Body;

// One grid cell: the bodies whose centre lies in it.
struct Space
{
    int32_t cellIndex = 0;
    std::vector<std::shared_ptr<Body>> bodies;
};

// Orders neighbour spaces by cell, so that searches visit them in the same order on every run.
struct SpaceOrder
{
    bool operator()(const std::shared_ptr<Space>& left, const std::shared_ptr<Space>& right) const
    {
        return left->cellIndex < right->cellIndex;
    }
};
} // namespace Grimvale
