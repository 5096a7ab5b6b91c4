#pragma once

#include <string>

namespace Grimvale
{
// Orders file names as a person reads them: numbers by their value ("rock3x3" after "rock03",
// before "rock04"), letters without regard to case, and the separators '_', '-' and '.' before
// numbers and letters, in that order ("lever_sparkles", "lever-anim", "lever.png"). A name comes
// before the longer names it begins.
struct FileNameOrder
{
    bool operator()(const std::string& left, const std::string& right) const;
};
} // namespace Grimvale
