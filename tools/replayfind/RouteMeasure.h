#pragma once

#include "Box.h"
#include "Presses.h"
#include "RunTrack.h"
#include "TimingWindows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace replayfind
{
class GameRun;

// Where the jump a press starts comes down: the first frame on the ground after it took off, or
// where the runner is when the next press comes first (a wall jump, a jump off the air), or the
// finish. What the player saw when pressing: the view of the frame before the press.
struct Landing
{
    bool jumps = false; // false: the runner never left the ground before the next press
    uint64_t frame = 0;
    Box runner;
    Box view;
    bool shown = false;   // the runner's whole box there was inside that view
    float outside = 0.0F; // how far it reached out of the view, scene units
};

// A checkpoint lit on the way: runners who die after it come back there.
struct CheckPointLit
{
    uint64_t frame = 0;
    int32_t rank = 0;
};

// The most replay time one death can cost: from the frame runners come back to (the checkpoint
// lit last, or the start) to the frame of the death.
struct DeathCost
{
    uint64_t frames = 0;
    uint64_t atFrame = 0;
    uint64_t fromFrame = 0;
    int32_t checkPoint = -1; // -1: from the start
};

// How hard a route through a level is to play, measured on the real game from a replay that
// finishes it: how many frames each press may be off, what a death costs, and whether the player
// could see where each jump lands.
class RouteMeasure
{
public:
    struct Options
    {
        WindowOptions windows;
    };

    RouteMeasure(GameRun& run, const std::vector<Press>& presses, const Options& options);

    // The run must be at frame 0. False, with a reason, when the replay does not finish the level.
    bool measure(uint64_t lastFrame);
    const std::string& getError() const { return error; }

    const std::vector<Press>& getPresses() const { return presses; }
    const RunTrack& getTrack() const { return track; }
    uint64_t getFinishFrame() const { return track.getLastFrame(); }
    int32_t getDeaths() const;
    const std::vector<bool>& getTimed() const { return timed; }
    const std::vector<PressWindow>& getWindows() const { return windows; }
    const std::vector<Landing>& getLandings() const { return landings; }
    const std::vector<CheckPointLit>& getCheckPoints() const { return checkPoints; }
    const DeathCost& getWorstDeath() const { return worstDeath; }
    // The press with the fewest frames to start in; presses.size() when none was timed.
    std::size_t getTightest() const;
    std::size_t getLandingsOffScreen() const;

private:
    Landing landingOf(std::size_t index) const;
    void findDeathCosts();

    GameRun& run;
    std::vector<Press> presses;
    Options options;
    RunTrack track;
    std::vector<bool> timed;
    std::vector<PressWindow> windows;
    std::vector<Landing> landings;
    std::vector<CheckPointLit> checkPoints;
    DeathCost worstDeath;
    std::string error;
};
} // namespace replayfind
