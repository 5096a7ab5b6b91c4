#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Grimvale
{
// The medals a finish may win, from none up; a better one counts as every one below it.
enum class Medal
{
    NONE,
    BRONZE,
    SILVER,
    GOLD
};

// The times (seconds of level time) a finish must reach for each medal: gold, silver, bronze.
struct MedalTimes
{
    double gold = 0.0;
    double silver = 0.0;
    double bronze = 0.0;

    // The best medal a finish in `time` wins.
    Medal medalFor(double time) const
    {
        if (time <= gold)
            return Medal::GOLD;
        if (time <= silver)
            return Medal::SILVER;
        return time <= bronze ? Medal::BRONZE : Medal::NONE;
    }
    // The time that wins `medal`; 0 for none.
    double timeFor(Medal medal) const
    {
        switch (medal)
        {
        case Medal::GOLD:
            return gold;
        case Medal::SILVER:
            return silver;
        case Medal::BRONZE:
            return bronze;
        case Medal::NONE:
            break;
        }
        return 0.0;
    }
};

// "Gold", "Silver", "Bronze"; "" for none.
inline const char* medalName(Medal medal)
{
    switch (medal)
    {
    case Medal::GOLD:
        return "Gold";
    case Medal::SILVER:
        return "Silver";
    case Medal::BRONZE:
        return "Bronze";
    case Medal::NONE:
        break;
    }
    return "";
}

// One level of a world: its number (shared with the level list, so their records are one), its
// file, its name and its medal times (none for a world made up from the level list alone).
struct WorldLevel
{
    int32_t id = 0;
    std::string fileName;
    std::string name;
    std::optional<MedalTimes> medals;
};

// A world: its number, name, the place its levels are set in, its music and its levels in play
// order.
struct World
{
    int32_t id = 0;
    std::string name;
    std::string place;
    std::string music;
    std::vector<WorldLevel> levels;
};
} // namespace Grimvale
