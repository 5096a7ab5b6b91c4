#pragma once

#include <cstdint>

namespace Grimvale
{
// Turns uneven frame times into whole simulation steps of 1/60 s; what is left over waits for
// the next frame, so the simulation runs at the same pace whatever the frame rate.
class FixedStepClock
{
public:
    static constexpr float STEP = 1.0F / 60.0F;

    // Adds a frame's time and says how many steps are now due.
    uint32_t advance(float delta)
    {
        accumulator += delta;
        uint32_t steps = 0;
        while (accumulator >= STEP)
        {
            accumulator -= STEP;
            ++steps;
        }
        return steps;
    }

    float getAccumulator() const { return accumulator; }

private:
    float accumulator = 0.0F;
};
} // namespace Grimvale
