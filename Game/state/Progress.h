#pragma once

#include <cstdint>

namespace Grimvale
{
// The player's progress as the menus and the game scene see it: the highest level finished. The
// application keeps and saves it; the scenes only read and raise it.
class Progress
{
public:
    virtual ~Progress() = default;

    virtual uint32_t getMaxLevel() const = 0;
    // Raises the progress (a lower level leaves it as it is).
    virtual void setMaxLevel(uint32_t level) = 0;
};

// The running game's progress; null while no application runs.
extern Progress* theProgress;
} // namespace Grimvale
