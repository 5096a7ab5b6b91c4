#pragma once

#include "level/WorldDefinition.h"
#include "state/Records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Grimvale
{
// What the player has done in the worlds, read from the records and the saved progress: a level is
// finished once it has a record, or, for a level of the level list, once the saved progress has
// reached it. The first level of a world is open whenever the world is; each other opens when the
// one before it is finished. The first world is always open; each other opens when every level of
// the world before it is finished.
class WorldProgress
{
public:
    struct Totals
    {
        int32_t levels = 0;
        int32_t finished = 0;
        double time = 0.0;  // the finished levels' best times together
        int32_t deaths = 0; // their fewest deaths together
        int32_t gold = 0;
        int32_t silver = 0;
        int32_t bronze = 0;
        int32_t gems = 0;      // the most collected in a finish, level by level
        int32_t gemsTotal = 0; // every gem of the levels

        Totals& operator+=(const Totals& other);
    };

    // `levelListIds`: the levels whose progress save.dat keeps, up to `maxLevel`.
    WorldProgress(const std::vector<World>& worlds, const Records* records, uint32_t maxLevel,
                  std::set<int32_t> levelListIds);
    // The running game's: the world list, theRecords, theProgress and the level list.
    static WorldProgress current();

    bool isFinished(int32_t levelId) const;
    std::optional<Records::Best> getBest(int32_t levelId) const;
    Medal getMedal(const WorldLevel& level) const;
    bool isWorldOpen(std::size_t worldIndex) const;
    bool isLevelOpen(const World& world, std::size_t levelIndex) const;
    bool isWorldFinished(const World& world) const;
    Totals totalsOf(const World& world) const;
    Totals totalsOfAll() const;
    // What opens a locked world or level: "Finish every level of The Dusk Forest to open".
    std::string worldLockedReason(std::size_t worldIndex) const;
    static std::string levelLockedReason(const World& world, std::size_t levelIndex);

    const std::vector<World>& getWorlds() const { return worlds; }

    // The most gems collected in one finished run.
    static int32_t gemsOf(const Records::Best& best) { return best.gems; }

private:
    const std::vector<World>& worlds;
    const Records* records;
    uint32_t maxLevel;
    std::set<int32_t> levelListIds;
};
} // namespace Grimvale
