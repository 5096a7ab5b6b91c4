#pragma once

#include <cstdint>
#include <optional>

namespace Grimvale
{
// The player's records as the game scene and the level menu see them: for each finished level the
// best time and the fewest deaths, each kept on its own. The application keeps and saves them.
class Records
{
public:
    struct Best
    {
        double time = 0.0; // seconds
        int32_t deaths = 0;
        int32_t gems = 0;
    };

    virtual ~Records() = default;

    // The level's best, or nothing while it has never been finished.
    virtual std::optional<Best> getBest(int32_t levelId) const = 0;
    // Counts a finished run: a better time or fewer deaths replace the old ones.
    virtual void addFinish(int32_t levelId, double time, int32_t deaths) = 0;
};

// The running game's records; null while no application runs.
extern Records* theRecords;
} // namespace Grimvale
