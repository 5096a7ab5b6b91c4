#pragma once

#include "entities/Object.h"

namespace Grimvale
{
// A column of rising wind. A runner inside it stops falling and is carried up towards RISE_SPEED,
// so it floats out of the top or drifts out of the side as it runs on; nothing else feels it. The
// lift acts in the fixed step, on the speed the runner's body brings from the last one.
class Updraft : public Object
{
public:
    // World units per second (a tile is 0.2): a runner in the wind rises as fast as it drifts on.
    static constexpr float RISE_SPEED = 1.2F;
    // The share of the gap to RISE_SPEED closed per second, about a fifth per step at 1/60 s.
    static constexpr float PULL = 12.0F;
    static constexpr float STREAK_FRAME_TIME = 0.08F;

    static std::shared_ptr<Updraft> create(uint32_t id,
                                           const std::shared_ptr<const ObjectDefinition>& definition,
                                           const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<Updraft>(id, definition, scene);
    }

    Updraft(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
            const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, true, scene)
    {
    }

    void update(float step) override;
    void reset() override;

    // The upward speed a body moving up at `speed` leaves one step of the wind with: pulled
    // towards RISE_SPEED, with the world's `gravity` (negative: down) of the step made good ahead.
    static float lift(float speed, float step, float gravity);
};
} // namespace Grimvale
