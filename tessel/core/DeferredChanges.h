#pragma once

#include "tessel/core/Assert.h"

#include <cstdint>
#include <memory>
#include <set>

namespace tessel
{
// The deferred-change pattern shared by every collection that is walked while user code runs:
// a lock counter raised during the walk and the additions and removals requested meanwhile,
// applied on the last unlock (additions first, then removals), each set in address order.
template <typename T> class DeferredChanges
{
public:
    using Item = std::shared_ptr<T>;

    bool isLocked() const { return locked > 0; }
    void lock() { ++locked; }

    // Only a walk defers: outside one, a change is made at once by the collection itself.
    void deferAdd(const Item& item)
    {
        TESSEL_ASSERT(isLocked() && "a change deferred outside a walk");
        additions.insert(item);
    }
    void deferRemove(const Item& item)
    {
        TESSEL_ASSERT(isLocked() && "a change deferred outside a walk");
        removals.insert(item);
    }

    // Returns true when this was the outermost unlock; `add` and `remove` then get the pending items.
    template <typename Add, typename Remove> bool unlock(Add&& add, Remove&& remove)
    {
        // An unlock without its lock would apply changes in the middle of a walk.
        TESSEL_ASSERT(locked > 0 && "unlock without a lock");
        if (--locked > 0)
            return false;
        applyAll(additions, add);
        applyAll(removals, remove);
        return true;
    }

private:
    template <typename Apply> static void applyAll(std::set<Item>& pending, Apply&& apply)
    {
        // Taken out first, so that an item applied may itself ask for further changes.
        std::set<Item> items;
        items.swap(pending);
        for (const Item& item : items)
            apply(item);
    }

    int32_t locked = 0;
    std::set<Item> additions;
    std::set<Item> removals;
};
} // namespace tessel
