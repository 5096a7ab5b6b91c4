#pragma once

#include "controllers/EventController.h"

#include <cstdint>

namespace Grimvale
{
// Follows one touch at a time; further touches are ignored until it ends.
class TouchController : public EventController
{
public:
    static std::shared_ptr<TouchController> create(const std::weak_ptr<GameScene>& owner);

    explicit TouchController(const std::weak_ptr<GameScene>& owner);

    bool isFollowingTouch() const { return following; }
    uint64_t getTouchId() const { return touchId; }

private:
    bool handleTouch(const tessel::TouchEvent& event);

    // Any id may be real (several back ends number the first finger 0), so following is a flag.
    bool following = false;
    uint64_t touchId = 0;
};
} // namespace Grimvale
