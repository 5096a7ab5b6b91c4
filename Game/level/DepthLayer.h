#pragma once

#include <cstdint>
#include <string>

namespace Grimvale
{
// A named depth of the level; kept for the level editor's sake, no behaviour reads it.
struct DepthLayer
{
    virtual ~DepthLayer() = default;

    int32_t id = 0;
    float zOrder = 0.0F;
    std::string name;
};
} // namespace Grimvale
