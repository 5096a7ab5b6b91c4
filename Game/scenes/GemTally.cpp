/*
 * Keeps gems as item addresses in two sets, kept and since the last checkpoint; checkpoints move
 * the second into the first, and restarts drop only its items that are visible again.
 */
#include "scenes/GemTally.h"

#include "entities/Object.h"

#include <iterator>

namespace Grimvale
{
void GemTally::collect(const Object& item)
{
    if (kept.count(&item) == 0)
        sinceCheckPoint.insert(&item);
}

void GemTally::keepCollected()
{
    kept.insert(sinceCheckPoint.begin(), sinceCheckPoint.end());
    sinceCheckPoint.clear();
}

void GemTally::restart()
{
    for (auto item = sinceCheckPoint.begin(); item != sinceCheckPoint.end();)
        item = (*item)->isVisible() ? sinceCheckPoint.erase(item) : std::next(item);
}
} // namespace Grimvale
