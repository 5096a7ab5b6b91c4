#pragma once

#include <functional>

namespace tessel
{
// A per-frame (or per-step) callable; `remove` marks it as leaving the list during a walk.
struct UpdateCallback
{
    std::function<void(float delta)> callback;
    bool remove = false;
};
} // namespace tessel
