/*
 * Checks DeferredChanges<int>. Lock calls nest, adds and removes are queued while locked, and only
 * the outermost unlock applies them, additions before removals. Unlocking without a lock, or
 * deferring a change outside a lock, stops the program with a message.
 */
#include "tessel/core/DeferredChanges.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using tessel::DeferredChanges;

namespace
{
using Changes = DeferredChanges<int>;

// Records what the unlock callbacks receive, in the order they were called.
struct Applied
{
    std::vector<int> added;
    std::vector<int> removed;
};

// Passes the add callback first and the remove callback second, and returns unlock's result, which
// the tests show is true only for the outermost unlock.
bool unlock(Changes& changes, Applied& applied)
{
    return changes.unlock([&](const Changes::Item& item) { applied.added.push_back(*item); },
                          [&](const Changes::Item& item) { applied.removed.push_back(*item); });
}
} // namespace

TEST(DeferredChangesTest, ChangesWaitForTheOutermostUnlockAndAdditionsComeFirst)
{
    Changes changes;
    Applied applied;
    const auto item = std::make_shared<int>(7);
    changes.lock();
    changes.lock();
    // The remove is queued before the add, yet the add is applied first.
    changes.deferRemove(item);
    changes.deferAdd(item);
    EXPECT_FALSE(unlock(changes, applied)) << "an inner unlock applies nothing";
    EXPECT_TRUE(applied.added.empty());
    EXPECT_TRUE(unlock(changes, applied));
    EXPECT_EQ(applied.added, std::vector<int>{7});
    EXPECT_EQ(applied.removed, std::vector<int>{7}) << "removed and re-added in one walk ends removed";
    EXPECT_FALSE(changes.isLocked());
}

// Broken contracts stop the program with their reason instead of applying changes mid-walk.
TEST(DeferredChangesTest, BrokenContractsStopWithTheirReason)
{
    Changes changes;
    Applied applied;
    // Each EXPECT_DEATH runs its statement in a child process, so the changes object here stays
    // unlocked for the next check.
    EXPECT_DEATH(unlock(changes, applied), "unlock without a lock");
    EXPECT_DEATH(changes.deferAdd(std::make_shared<int>(1)), "a change deferred outside a walk");
    EXPECT_DEATH(changes.deferRemove(std::make_shared<int>(1)), "a change deferred outside a walk");
}
