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
} // namespace Grimvale
