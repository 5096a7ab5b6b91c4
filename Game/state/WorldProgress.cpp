/*
 * Answers which levels and worlds the player has finished or may enter, and sums their results. It
 * draws on three sources fixed at construction: the world list, the records and the saved highest
 * level. Every query goes through isFinished, which trusts a record first and the saved progress
 * second; the opening rules and the totals are built on it. current takes a snapshot of the
 * running game's singletons, and the object holds the world list by reference, so that list must
 * outlive it.
 */
#include "state/WorldProgress.h"

#include "entities/GemCount.h"
#include "level/LevelManager.h"
#include "level/WorldList.h"
#include "state/Progress.h"

namespace Grimvale
{
WorldProgress::Totals& WorldProgress::Totals::operator+=(const Totals& other)
{
    levels += other.levels;
    finished += other.finished;
    time += other.time;
    deaths += other.deaths;
    gold += other.gold;
    silver += other.silver;
    bronze += other.bronze;
    gems += other.gems;
    gemsTotal += other.gemsTotal;
    return *this;
}

WorldProgress::WorldProgress(const std::vector<World>& allWorlds, const Records* playerRecords,
                             uint32_t savedMaxLevel, std::set<int32_t> savedLevelIds)
    : worlds(allWorlds), records(playerRecords), maxLevel(savedMaxLevel),
      levelListIds(std::move(savedLevelIds))
{
}

WorldProgress WorldProgress::current()
{
    std::set<int32_t> levelListIds;
    for (const auto& definition : LevelManager::getInstance()->getLevelDefinitions())
        levelListIds.insert(definition->getId());
    return WorldProgress(WorldList::getInstance()->getWorlds(), theRecords,
                         theProgress ? theProgress->getMaxLevel() : 0U, std::move(levelListIds));
}

std::optional<Records::Best> WorldProgress::getBest(int32_t levelId) const
{
    // With no records, no level has a best.
    return records ? records->getBest(levelId) : std::nullopt;
}

// With maxLevel 5, a level-list level of id 3 counts as finished even without a record, while id
// 0, negative ids and ids outside the level list need a record.
bool WorldProgress::isFinished(int32_t levelId) const
{
    if (getBest(levelId))
        return true;
    // save.dat keeps only the highest level of the level list finished.
    return levelId > 0 && levelListIds.count(levelId) != 0 && static_cast<uint32_t>(levelId) <= maxLevel;
}

Medal WorldProgress::getMedal(const WorldLevel& level) const
{
    const auto best = getBest(level.id);
    // A level without medal times gives NONE even when it has a best time.
    return best && level.medals ? level.medals->medalFor(best->time) : Medal::NONE;
}

bool WorldProgress::isWorldFinished(const World& world) const
{
    for (const auto& level : world.levels)
        if (!isFinished(level.id))
            return false;
    return true;
}

bool WorldProgress::isWorldOpen(std::size_t worldIndex) const
{
    // Indexes out of range are closed; world 1 needs every level of world 0 finished.
    return worldIndex < worlds.size() && (worldIndex == 0 || isWorldFinished(worlds[worldIndex - 1]));
}

bool WorldProgress::isLevelOpen(const World& world, std::size_t levelIndex) const
{
    // A level also counts as open when it is itself finished, so progress that skipped ahead stays
    // reachable.
    return levelIndex < world.levels.size() &&
           (levelIndex == 0 || isFinished(world.levels[levelIndex - 1].id) ||
            isFinished(world.levels[levelIndex].id));
}

WorldProgress::Totals WorldProgress::totalsOf(const World& world) const
{
    Totals totals;
    for (const auto& level : world.levels)
    {
        ++totals.levels;
        // gemsTotal counts every level, finished or not; times, deaths, gems and medals count only
        // levels with a record, so a level finished only through save.dat adds to finished and to
        // nothing else.
        totals.gemsTotal += GemCount::inLevel(level.fileName);
        if (isFinished(level.id))
            ++totals.finished;
        const auto best = getBest(level.id);
        if (!best)
            continue;
        totals.time += best->time;
        totals.deaths += best->deaths;
        totals.gems += gemsOf(*best);
        const Medal medal = getMedal(level);
        totals.gold += medal == Medal::GOLD ? 1 : 0;
        totals.silver += medal == Medal::SILVER ? 1 : 0;
        totals.bronze += medal == Medal::BRONZE ? 1 : 0;
    }
    return totals;
}

WorldProgress::Totals WorldProgress::totalsOfAll() const
{
    Totals totals;
    for (const auto& world : worlds)
        totals += totalsOf(world);
    return totals;
}

std::string WorldProgress::worldLockedReason(std::size_t worldIndex) const
{
    // Empty for the first world and for indexes out of range, which have no lock to explain.
    if (worldIndex == 0 || worldIndex >= worlds.size())
        return std::string();
    return "Finish every level of " + worlds[worldIndex - 1].name + " to open";
}

std::string WorldProgress::levelLockedReason(const World& world, std::size_t levelIndex)
{
    if (levelIndex == 0 || levelIndex >= world.levels.size())
        return std::string();
    return "Finish " + world.levels[levelIndex - 1].name + " to open";
}
} // namespace Grimvale
