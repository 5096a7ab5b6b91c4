#pragma once

#include <cstdint>
#include <unordered_set>

namespace Grimvale
{
class Object;

// The gems of a running level, its items: how many it holds and how many its runners (all of them
// together) have collected in this run. Those collected before the last checkpoint stay collected.
// Those collected since are lost with a restart only when the restart brings their items back in
// sight, to be found again; an item that stays hidden stays collected. Each item counts once,
// however often it is touched.
class GemTally
{
public:
    void setTotal(int32_t gems) { total = gems; }
    // An item picked up.
    void collect(const Object& item);
    // A checkpoint reached: what was collected so far stays collected.
    void keepCollected();
    // The level restarted (its entities reset): the items back in sight since the last checkpoint
    // count no more.
    void restart();

    int32_t getTotal() const { return total; }
    int32_t getCollected() const { return static_cast<int32_t>(kept.size() + sinceCheckPoint.size()); }

private:
    int32_t total = 0;
    // Items are told apart by their address: the level keeps them all as long as the run lasts.
    std::unordered_set<const Object*> kept;
    std::unordered_set<const Object*> sinceCheckPoint;
};
} // namespace Grimvale
