#pragma once

#include "Presses.h"

#include <cstdint>
#include <vector>

namespace replayfind
{
class GameRun;

// Why a window ends where it does.
enum class WindowEnd
{
    FAILS,    // one frame further the level is no longer finished as before
    BLOCKED,  // one frame further the press, or the neighbour it runs into, would have no frame left
    SEARCHED, // as far as was tried: it may reach further
};

// How far one press of a route may move, each other press staying at its frame (but for a
// neighbour it runs into, which lets go sooner or comes later), and the level still be finished
// with no more deaths than the route has.
struct PressWindow
{
    bool measured = false; // false: the press brings a runner in; there is no jump to time
    bool holdsMeasured = false;
    int earlier = 0; // frames the press (down and up together) may come earlier
    int later = 0;   // ... and later
    int shorter = 0; // frames its hold may be shorter (its down kept)
    int longer = 0;  // ... and longer
    WindowEnd earlierEnd = WindowEnd::FAILS;
    WindowEnd laterEnd = WindowEnd::FAILS;
    WindowEnd shorterEnd = WindowEnd::FAILS;
    WindowEnd longerEnd = WindowEnd::FAILS;

    // The frames in which the press may start: earlier + later + 1.
    int getWindow() const { return earlier + later + 1; }
    // Whether the window may be wider than getWindow(): a side was searched no further.
    bool isOpen() const { return earlierEnd == WindowEnd::SEARCHED || laterEnd == WindowEnd::SEARCHED; }
    int getHoldWindow() const { return shorter + longer + 1; }
};

struct WindowOptions
{
    int maxShift = 15;     // frames tried each way
    int enough = 0;        // a window this wide is not searched further (0: search up to maxShift)
    bool holds = true;     // also how much shorter and longer each press may be held
    int jobs = 2;          // trial runs at once
    int slackFrames = 180; // a trial may finish this much later than the route
};

// Tries the moved presses on the real game: the run is played on to just before the first frame a
// trial changes and each trial is a forked child of it, played to the finish (or the first death
// too many), so every trial costs only the frames after the press it moves.
class TimingWindows
{
public:
    TimingWindows(GameRun& run, const std::vector<Press>& presses, const WindowOptions& options);

    // The windows of the presses marked in `timed` (the others bring a runner in: no jump to time).
    // The run must be at frame 0; `finishFrame` and `deaths` are the route's. The run is played on.
    std::vector<PressWindow> measure(uint64_t finishFrame, int32_t deaths, const std::vector<bool>& timed);

private:
    enum class Move
    {
        EARLIER,
        LATER,
        SHORTER,
        LONGER,
    };
    struct Trial
    {
        Move move;
        int frames;
    };

    // The presses with one moved; false when it would vanish, or leave its neighbour no frame.
    bool moved(std::size_t index, const Trial& trial, std::vector<Press>& changed) const;
    std::vector<bool> runTrials(std::size_t index, const std::vector<Trial>& trials);
    bool finishes(const std::vector<Press>& changed);
    PressWindow measurePress(std::size_t index);

    GameRun& run;
    std::vector<Press> presses;
    WindowOptions options;
    uint64_t lastFrame = 0;
    int32_t allowedDeaths = 0;
};
} // namespace replayfind
