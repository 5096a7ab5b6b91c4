#pragma once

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

    void deferAdd(const Item& item) { additions.insert(item); }
    void deferRemove(const Item& item) { removals.insert(item); }

    // Returns true when this was the outermost unlock; `add` and `remove` then get the pending items.
    template <typename Add, typename Remove> bool unlock(Add&& add, Remove&& remove)
    {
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
