#pragma once

#include "GameRun.h"
#include "ReplaySearch.h"

#include <cstdint>
#include <vector>

namespace replayfind
{
// A newcomer who has only learned to tap: no search, no second tries. Every frame it looks one
// tile ahead of the runner, in the way it runs, at its feet; when something is there (a solid to
// hop onto or into, spikes, or the edge of the ground) and it has both feet on the ground, it taps:
// the button down for TAP_FRAMES frames. It keeps REST_FRAMES frames between a release and its
// next press, so two taps never make the double tap that turns the runner.
class NaivePlayer
{
public:
    static constexpr uint64_t TAP_FRAMES = 3;
    static constexpr uint64_t REST_FRAMES = 20; // the double tap's window is 0.3 s, 18 frames
    static constexpr float LOOK_AHEAD = 80.0F;  // one tile

    explicit NaivePlayer(GameRun& initRun) : run(initRun) {}

    // Plays from the run's current frame until the level is finished, the runner dies or
    // `lastFrame` passes. The presses made are added to `presses`.
    void play(uint64_t lastFrame, std::vector<Press>& presses);

    // Whether the runner, as it stands after the last frame, sees something one tile ahead.
    bool obstacleAhead() const;

private:
    GameRun& run;
};
} // namespace replayfind
