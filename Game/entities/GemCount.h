#pragma once

#include <cstdint>
#include <string>

namespace Grimvale
{
// How many gems a level holds: its objects of the "item" kind (the diamonds), counted from its
// file as written. A file is read once per run; one that cannot be read holds none.
class GemCount
{
public:
    static int32_t inLevel(const std::string& fileName);
};
} // namespace Grimvale
