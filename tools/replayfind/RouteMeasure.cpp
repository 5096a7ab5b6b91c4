/*
 * Measures a replay that finishes the level in three passes. First the track records every frame
 * once in a child process. Then landingOf and findDeathCosts read those recorded frames. Last,
 * TimingWindows plays the parent run on to time each press. measure must run before any getter,
 * since the getters read the vectors it fills; a failed measure leaves timed, landings and windows
 * as they were. A press whose previous frame shows no live runner, or an already finished level,
 * is not timed and gets no landing or window.
 */
#include "RouteMeasure.h"

#include "GameRun.h"

#include <algorithm>

namespace replayfind
{
namespace
{
// A jump that has not come down after this long is not followed further.
constexpr uint64_t LONGEST_JUMP = 600;
} // namespace

RouteMeasure::RouteMeasure(GameRun& initRun, const std::vector<Press>& initPresses,
                           const Options& initOptions)
    : run(initRun), presses(initPresses), options(initOptions)
{
}

int32_t RouteMeasure::getDeaths() const
{
    // The deaths count in each frame is a running total, so the last frame holds the run's total;
    // with no frames the answer is 0.
    return track.getFrames().empty() ? 0 : track.getFrames().back().deaths;
}

bool RouteMeasure::measure(uint64_t lastFrame)
{
    // Recording happens in a forked child, so the run is still at frame 0 afterwards, as
    // TimingWindows needs.
    if (!track.record(run, presses, lastFrame))
    {
        error = "the run could not be recorded";
        return false;
    }
    if (!track.isFinished())
    {
        error = "the replay does not finish the level (stopped at frame " +
                std::to_string(track.getLastFrame()) + ")";
        return false;
    }
    const auto& frames = track.getFrames();
    timed.assign(presses.size(), false);
    landings.assign(presses.size(), Landing());
    for (std::size_t i = 0; i < presses.size(); ++i)
    {
        // A press while no runner is in play brings one in (or back): there is no jump to time.
        const uint64_t before = presses[i].down - 1;
        timed[i] = before < frames.size() && frames[before].alive && !frames[before].finished;
        if (timed[i])
            landings[i] = landingOf(i);
    }
    findDeathCosts();
    TimingWindows timing(run, presses, options.windows);
    windows = timing.measure(getFinishFrame(), getDeaths(), timed);
    return true;
}

Landing RouteMeasure::landingOf(std::size_t index) const
{
    Landing landing;
    const auto& frames = track.getFrames();
    const Press& press = presses[index];
    const uint64_t nextPress = index + 1 < presses.size() ? presses[index + 1].down : UINT64_MAX;
    const uint64_t last = std::min<uint64_t>(frames.size() - 1, press.down + LONGEST_JUMP);
    // Frame down - 1 exists here because landingOf is only called for timed presses, which passed
    // that bound check.
    landing.view = frames[press.down - 1].getView();
    bool inAir = false;
    for (uint64_t frame = press.down; frame <= last; ++frame)
    {
        const TrackFrame& state = frames[frame];
        if (!state.alive)
            return landing; // died in the jump: no landing to see
        // When the next frame is the next press's down, this frame is the last one the current
        // jump owns.
        const bool actsAgain = frame + 1 == nextPress;
        if (!inAir && !state.grounded)
            inAir = true;
        // The press came while the runner was still grounded: keep scanning frames until it takes
        // off.
        if (!inAir && !actsAgain)
            continue;
        if (!inAir && actsAgain)
            return landing; // still on the ground when the player acts again
        // Once airborne, the jump ends on the first grounded frame, the frame before the next
        // press, the finish or the scan limit. A jump cut off by the limit still counts as a jump.
        if (state.grounded || actsAgain || state.finished || frame == last)
        {
            landing.jumps = true;
            landing.frame = frame;
            landing.runner = state.runner;
            landing.shown = state.runner.isInside(landing.view);
            landing.outside = state.runner.reachOutside(landing.view);
            return landing;
        }
    }
    return landing;
}

// The cost of dying on any live frame before the finish is the number of frames since the
// come-back point. For example, a checkpoint that changes at 300 and a live frame at 420 gives a
// cost of 120; the largest such cost is kept.
void RouteMeasure::findDeathCosts()
{
    const auto& frames = track.getFrames();
    checkPoints.clear();
    worstDeath = DeathCost();
    uint64_t backTo = 0;
    bool spawned = false;
    int32_t checkPoint = -1;
    for (uint64_t frame = 0; frame < frames.size(); ++frame)
    {
        const TrackFrame& state = frames[frame];
        if (state.finished)
            break;
        if (state.checkPoint != checkPoint)
        {
            checkPoint = state.checkPoint;
            backTo = frame;
            if (checkPoint >= 0)
                checkPoints.push_back({frame, checkPoint});
        }
        if (!state.alive)
            continue;
        // On the first live frame with no checkpoint yet, the come-back point becomes the spawn
        // frame, so frames before the runner appears add no cost.
        if (!spawned)
        {
            spawned = true;
            if (checkPoint < 0)
                backTo = frame;
        }
        // The comparison is strict, so among equal costs the earliest death is kept.
        if (frame - backTo > worstDeath.frames)
            worstDeath = {frame - backTo, frame, backTo, checkPoint};
    }
}

std::size_t RouteMeasure::getTightest() const
{
    // presses.size() means no press was timed; windows has one entry per press, so its indices
    // match those of presses.
    std::size_t tightest = presses.size();
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].measured &&
            (tightest == presses.size() || windows[i].getWindow() < windows[tightest].getWindow()))
            tightest = i;
    return tightest;
}

std::size_t RouteMeasure::getLandingsOffScreen() const
{
    // Untimed presses keep a default Landing with jumps false, so they are never counted here.
    return static_cast<std::size_t>(std::count_if(landings.begin(), landings.end(),
                                                  [](const Landing& landing)
                                                  { return landing.jumps && !landing.shown; }));
}
} // namespace replayfind
