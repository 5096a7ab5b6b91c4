/*
 * Finds how many frames each timed press can move while the level still finishes. measure plays
 * the shared run to just before the first frame a press's trials could change. measurePress then
 * widens the shift one frame per round and passes each round's trials to runTrials. runTrials
 * forks one child per trial, at most options.jobs at a time, and each child applies the move with
 * moved and plays on with finishes. The run only moves forward, so presses are visited in order,
 * starting from frame 0.
 */
#include "TimingWindows.h"

#include "ForkTied.h"
#include "GameRun.h"
#include "scenes/GameScene.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace replayfind
{
namespace
{
// The move index follows Move's order: 0 is earlier, 1 later, 2 shorter, 3 longer.
int& reachOf(PressWindow& window, int move)
{
    int* reaches[] = {&window.earlier, &window.later, &window.shorter, &window.longer};
    return *reaches[move];
}

WindowEnd& endOf(PressWindow& window, int move)
{
    WindowEnd* ends[] = {&window.earlierEnd, &window.laterEnd, &window.shorterEnd, &window.longerEnd};
    return *ends[move];
}
} // namespace

TimingWindows::TimingWindows(GameRun& initRun, const std::vector<Press>& initPresses,
                             const WindowOptions& initOptions)
    : run(initRun), presses(initPresses), options(initOptions)
{
}

bool TimingWindows::moved(std::size_t index, const Trial& trial, std::vector<Press>& changed) const
{
    changed = presses;
    Press& press = changed[index];
    const auto frames = static_cast<uint64_t>(trial.frames);
    switch (trial.move)
    {
    case Move::EARLIER:
        // The press must still start at frame 1 or later: down 5 moved 5 earlier is refused.
        if (press.down <= frames)
            return false;
        press.down -= frames;
        press.up -= frames;
        break;
    case Move::LATER:
        press.down += frames;
        press.up += frames;
        break;
    case Move::SHORTER:
        // The hold must keep at least a frame: a hold of 3 shortened by 3 is refused.
        if (press.getHold() <= frames)
            return false;
        press.up -= frames;
        break;
    case Move::LONGER:
        press.up += frames;
        break;
    }
    // One button cannot be pressed while it is held, and a release and a press in one frame would make
    // one long press: a neighbour in the way lets go sooner, or comes later, as a player's would, as
    // long as it keeps a frame of its own.
    if (index > 0 && press.down <= changed[index - 1].up)
    {
        Press& before = changed[index - 1];
        // For example, with before at 10..20 and this press moved to down 15, before becomes
        // 10..14. A down of 11 is refused, because before would have to let go at 10, its own
        // press frame.
        if (press.down < before.down + 2)
            return false;
        before.up = press.down - 1;
    }
    if (index + 1 < changed.size() && press.up >= changed[index + 1].down)
    {
        Press& after = changed[index + 1];
        // The same rule for the next press: its down moves to press.up + 1 and must stay below its
        // own up.
        if (press.up + 2 > after.up)
            return false;
        after.down = press.up + 1;
    }
    return true;
}

bool TimingWindows::finishes(const std::vector<Press>& changed)
{
    run.setTracking(false);
    const auto scene = run.getScene();
    if (!scene)
        return false;
    while (run.getFrame() < lastFrame)
    {
        run.frame(isDown(changed, run.getFrame() + 1));
        // The running death count going above the route's own fails the trial at once instead of
        // playing on.
        if (scene->getDeathCount() > allowedDeaths)
            return false;
        if (scene->isFinished())
            return true;
    }
    // Reaching lastFrame (the route's finish plus slackFrames) without finishing counts as
    // failure.
    return false;
}

std::vector<bool> TimingWindows::runTrials(std::size_t index, const std::vector<Trial>& trials)
{
    std::vector<bool> results(trials.size(), false);
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    while (next < trials.size() || !running.empty())
    {
        // A failed fork stops launching for now, but the children already running are still waited
        // for.
        while (next < trials.size() && static_cast<int>(running.size()) < options.jobs)
        {
            const pid_t pid = forkTied();
            if (pid < 0)
                break;
            if (pid == 0)
            {
                std::vector<Press> changed;
                // The child's exit status is the result: 0 only when the move is possible and the
                // level finishes.
                _exit(moved(index, trials[next], changed) && finishes(changed) ? 0 : 1);
            }
            running[pid] = next++;
        }
        if (running.empty())
            break; // no child could be made: the trials left count as failed
        int status = 0;
        // Any child is waited for; a pid not in the map is ignored.
        const pid_t done = waitpid(-1, &status, 0);
        const auto found = running.find(done);
        if (found == running.end())
            continue;
        // A child that was killed, and so did not exit, counts as failed.
        results[found->second] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        running.erase(found);
    }
    return results;
}

PressWindow TimingWindows::measurePress(std::size_t index)
{
    PressWindow window;
    const int moves = options.holds ? 4 : 2;
    // A move stays open until its first failure or block, so each reach is the last shift in an
    // unbroken run of successes. For example, later passes at 1, 2 and 3 and fails at 4: later is
    // 3 and laterEnd stays FAILS.
    bool open[4] = {true, true, true, true};
    for (int frames = 1; frames <= options.maxShift; ++frames)
    {
        std::vector<Trial> trials;
        for (int move = 0; move < moves; ++move)
        {
            if (!open[move])
                continue;
            const Trial trial{static_cast<Move>(move), frames};
            std::vector<Press> changed;
            if (moved(index, trial, changed))
                trials.push_back(trial);
            else
            {
                open[move] = false;
                endOf(window, move) = WindowEnd::BLOCKED;
            }
        }
        if (trials.empty())
            break;
        const std::vector<bool> results = runTrials(index, trials);
        for (std::size_t i = 0; i < trials.size(); ++i)
        {
            const int move = static_cast<int>(trials[i].move);
            if (results[i])
                reachOf(window, move) = frames;
            else
                open[move] = false; // endOf() is FAILS already
        }
        // Stopping early applies only without holds. For example, with enough = 5 the search stops
        // once earlier is 2 and later is 2, since 2 + 2 + 1 = 5.
        if (!options.holds && options.enough > 0 && window.getWindow() >= options.enough)
            break;
    }
    // A move still open after maxShift was never refused, so its window may reach further.
    for (int move = 0; move < moves; ++move)
        if (open[move])
            endOf(window, move) = WindowEnd::SEARCHED;
    window.measured = true;
    window.holdsMeasured = options.holds;
    return window;
}

std::vector<PressWindow> TimingWindows::measure(uint64_t finishFrame, int32_t deaths,
                                                const std::vector<bool>& timed)
{
    lastFrame = finishFrame + static_cast<uint64_t>(options.slackFrames);
    allowedDeaths = deaths;
    std::vector<PressWindow> windows(presses.size());
    for (std::size_t index = 0; index < presses.size(); ++index)
    {
        if (index >= timed.size() || !timed[index])
            continue;
        // Played on to just before the earliest frame a trial of this press changes.
        const uint64_t shift = static_cast<uint64_t>(options.maxShift);
        // (A press moved earlier may make the one before it let go a frame before it comes.)
        uint64_t firstChanged = presses[index].down > shift + 1 ? presses[index].down - shift - 1 : 1;
        if (index > 0)
            firstChanged = std::max(firstChanged, presses[index - 1].down + 1);
        // The run cannot go back, so it is never asked for a frame behind the one it is at.
        play(run, presses, std::max(run.getFrame(), firstChanged - 1));
        windows[index] = measurePress(index);
    }
    return windows;
}
} // namespace replayfind
