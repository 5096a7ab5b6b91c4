/*
 * Finds a press sequence that reaches a goal by forking the process to copy game state.
 * evaluateAll keeps up to options.jobs children at once, each playing one candidate from the
 * current state with rollout and sending its Outcome back through a pipe. explore ranks those
 * outcomes and, for each promising one, forks a child that applies it and recurses, so the parent
 * keeps its state for the next choice. Every process of one search counts rollouts and publishes
 * success in a Shared block mapped before any fork; search resets it, forks the root explore and
 * copies the published presses out.
 */
#include "ReplaySearch.h"

#include "ForkTied.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace replayfind
{
namespace
{
// Frames watched after a candidate's press ends, long enough to land from a held jump.
constexpr int SETTLE_FRAMES = 45;
// A continuation must get at least this much further along the route than where it starts.
constexpr float MIN_GAIN = 0.03F;
// Taken off a rollout's score when the runner dies, ranking it below runs that survive with
// similar progress.
constexpr float DEATH_COST = 10.0F;
// How far (in legs of the route) a trial run may end behind the best point it reached.
constexpr float SLIDE_BACK = 0.3F;
// The most presses Shared can carry back; publish truncates a longer script to this many.
constexpr std::size_t MAX_PRESSES = 4096;

// Every wait is paired with every hold, giving 16 × 9 = 144 presses, plus the pause for 145
// candidates per decision.
const int WAITS[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 17, 20, 24, 28, 33, 40};
const int HOLDS[] = {2, 3, 4, 6, 8, 11, 14, 18, 22};
// Wait of the one candidate without a press, letting the run move on with the button up.
constexpr int PAUSE = 24;
} // namespace

// Lives in memory shared by every process of one search.
struct Shared
{
    // Atomic because children in several processes update the counters at the same time.
    std::atomic<int> rollouts;
    std::atomic<int> deepest;
    // found, goalFrame, count and presses are written by publish in whichever process meets the
    // goal and read by search after the root child exits.
    bool found;
    uint64_t goalFrame;
    std::size_t count;
    Press presses[MAX_PRESSES];
};

ReplaySearch::ReplaySearch(GameRun& initRun, const SearchOptions& initOptions)
    : run(initRun), options(initOptions)
{
    // An anonymous shared mapping stays the same memory in every forked child, which is how
    // results cross processes; if mmap fails, shared stays null and search returns false.
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED)
        shared = new (memory) Shared();
}

ReplaySearch::~ReplaySearch()
{
    if (shared)
        munmap(shared, sizeof(Shared));
}

int ReplaySearch::getRollouts() const
{
    return shared ? shared->rollouts.load() : 0;
}

// DIE compares with the death count taken when search started, so earlier deaths do not count.
bool ReplaySearch::reached(Goal goal, const Probe& state, int32_t deathsBefore) const
{
    switch (goal)
    {
    case Goal::FINISH:
        return state.finished;
    case Goal::CHECKPOINT:
        return state.checkPointLit && state.alive;
    case Goal::DIE:
        return state.deaths > deathsBefore;
    case Goal::ALIVE:
        return state.alive;
    }
    return false;
}

std::vector<ReplaySearch::Candidate> ReplaySearch::candidates() const
{
    std::vector<Candidate> list;
    for (const int wait : WAITS)
        for (const int hold : HOLDS)
            list.push_back({wait, hold});
    list.push_back({PAUSE, 0});
    return list;
}

void ReplaySearch::apply(const Candidate& candidate)
{
    for (int i = 0; i < candidate.wait; ++i)
        run.frame(false);
    if (candidate.hold == 0)
        return;
    // Recorded with Press's convention: down at the next frame, up hold frames later.
    script.push_back({run.getFrame() + 1, run.getFrame() + 1 + static_cast<uint64_t>(candidate.hold)});
    for (int i = 0; i < candidate.hold; ++i)
        run.frame(true);
}

// Plays the candidate's wait, hold and SETTLE_FRAMES more frames, stopping early on the goal or,
// except for ALIVE, on death. Reaching the goal scores 1e6 minus the frame index, so an earlier
// arrival ranks higher.
ReplaySearch::Outcome ReplaySearch::rollout(Goal goal, const Candidate& candidate)
{
    Outcome outcome;
    float best = run.getProgress();
    const int frames = candidate.wait + candidate.hold + SETTLE_FRAMES;
    for (int i = 0; i < frames; ++i)
    {
        const bool down = i >= candidate.wait && i < candidate.wait + candidate.hold;
        run.frame(down);
        const Probe state = run.probe();
        if (reached(goal, state, deathsAtStart))
        {
            outcome.reached = true;
            outcome.score = 1.0e6F - static_cast<float>(i);
            return outcome;
        }
        // For ALIVE a dead runner is expected along the way, so death does not end the rollout.
        if (goal != Goal::ALIVE && !state.alive)
        {
            outcome.died = true;
            break;
        }
        best = std::max(best, run.getProgress());
    }
    // The best point reached counts (a wall jump climbs, then slides back a little), but not much beyond
    // where the run ends, so turning round after a step forward is no progress.
    const float reach = std::min(best, run.getProgress() + SLIDE_BACK);
    // Example: best 2.40 and end 2.00 give reach 2.30 (2.00 + 0.3); a wait of 10 takes off 0.005
    // more, so a shorter wait wins a near tie.
    outcome.score = reach - (outcome.died ? DEATH_COST : 0.0F) - 0.0005F * static_cast<float>(candidate.wait);
    return outcome;
}

std::vector<ReplaySearch::Scored> ReplaySearch::evaluateAll(Goal goal)
{
    const auto list = candidates();
    std::vector<Scored> results(list.size());
    std::size_t next = 0;
    struct Running
    {
        pid_t pid;
        int pipe;
        std::size_t index;
    };
    std::vector<Running> running;
    // A child that wrote a short Outcome or none keeps score -1e9, sorting it last.
    const auto collect = [&](const Running& child)
    {
        Outcome outcome;
        outcome.score = -1.0e9F;
        if (read(child.pipe, &outcome, sizeof(outcome)) != static_cast<ssize_t>(sizeof(outcome)))
            outcome.score = -1.0e9F;
        close(child.pipe);
        waitpid(child.pid, nullptr, 0);
        results[child.index] = {list[child.index], outcome};
    };
    while (next < list.size() || !running.empty())
    {
        // If pipe fails, forking stops for this round and the children already running are
        // collected.
        while (next < list.size() && static_cast<int>(running.size()) < options.jobs)
        {
            int fds[2];
            if (pipe(fds) != 0)
                break;
            // Counted before the fork, so explore's maxRollouts check sees it while the child
            // still runs.
            shared->rollouts.fetch_add(1);
            const pid_t pid = forkTied();
            if (pid == 0)
            {
                close(fds[0]);
                const Outcome outcome = rollout(goal, list[next]);
                const ssize_t written = write(fds[1], &outcome, sizeof(outcome));
                // _exit keeps the child from running exit handlers or flushing buffers it
                // inherited from the parent.
                _exit(written == static_cast<ssize_t>(sizeof(outcome)) ? 0 : 1);
            }
            close(fds[1]);
            running.push_back({pid, fds[0], next});
            ++next;
        }
        if (running.empty())
            break;
        // Children are collected oldest first, even when a later one ends sooner.
        collect(running.front());
        running.erase(running.begin());
    }
    return results;
}

void ReplaySearch::publish(uint64_t goalFrame)
{
    // Copies the current script into shared memory; this is how the presses of a winning branch
    // reach search after its process exits.
    shared->count = std::min(script.size(), MAX_PRESSES);
    std::copy(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(shared->count), shared->presses);
    shared->goalFrame = goalFrame;
    shared->found = true;
}

bool ReplaySearch::explore(Goal goal, int depth)
{
    if (reached(goal, run.probe(), deathsAtStart))
    {
        publish(run.getFrame());
        return true;
    }
    // The rollout count is shared, so this limit covers all branches together.
    if (depth > options.maxDepth || shared->rollouts.load() > options.maxRollouts)
        return false;
    // A progress line prints only the first time any branch reaches a new depth.
    if (depth > shared->deepest.load())
    {
        shared->deepest.store(depth);
        const Probe state = run.probe();
        std::fprintf(stderr, "replayfind: depth %d, frame %llu, at (%.0f, %.0f), route %.2f, %d runs\n",
                     depth, static_cast<unsigned long long>(run.getFrame()), static_cast<double>(state.x),
                     static_cast<double>(state.y), static_cast<double>(run.getProgress()),
                     shared->rollouts.load());
    }

    auto results = evaluateAll(goal);
    // stable_sort keeps list order among equal scores, so ties go to the shorter wait, then the
    // shorter hold.
    std::stable_sort(results.begin(), results.end(),
                     [](const Scored& a, const Scored& b) { return a.outcome.score > b.outcome.score; });
    const float baseline = run.getProgress();
    int tried = 0;
    for (const auto& result : results)
    {
        if (tried >= options.branching || shared->found)
            break;
        // Followed only if it reached the goal, or lived and beat the current progress by
        // MIN_GAIN. Example: at progress 1.00 a score of 1.02 is skipped and 1.04 is tried.
        if (!result.outcome.reached && (result.outcome.died || result.outcome.score < baseline + MIN_GAIN))
            continue;
        ++tried;
        const pid_t pid = forkTied();
        if (pid == 0)
        {
            apply(result.candidate);
            bool success = false;
            if (result.outcome.reached)
            {
                // The goal comes within the settling frames, with the button left alone.
                for (int i = 0; i <= SETTLE_FRAMES && !success; ++i)
                {
                    // Probing before each step gives SETTLE_FRAMES + 1 checks, so a goal met on
                    // the last settling frame is still seen.
                    if (reached(goal, run.probe(), deathsAtStart))
                    {
                        publish(run.getFrame());
                        success = true;
                    }
                    else
                        run.frame(false);
                }
            }
            else
                success = explore(goal, depth + 1);
            _exit(success ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Only a normal exit with 0 counts; a child killed by a signal is a failure and the next
        // candidate is tried.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
    }
    return false;
}

bool ReplaySearch::search(Goal goal, std::vector<Press>& presses, uint64_t& goalFrame)
{
    if (!shared)
        return false;
    // Reset per search so a previous result or count cannot carry into this one.
    shared->found = false;
    shared->count = 0;
    shared->rollouts.store(0);
    shared->deepest.store(-1);
    script.clear();
    deathsAtStart = run.probe().deaths;
    // The search runs in a child, so this process keeps the state it started from.
    const pid_t pid = forkTied();
    if (pid == 0)
        _exit(explore(goal, 0) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // The child's exit status is not read; the found flag in shared memory decides.
    if (!shared->found)
        return false;
    presses.assign(shared->presses, shared->presses + shared->count);
    goalFrame = shared->goalFrame;
    return true;
}
} // namespace replayfind
