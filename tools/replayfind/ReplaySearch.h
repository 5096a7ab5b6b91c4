#pragma once

#include "GameRun.h"
#include "Presses.h"

#include <cstdint>
#include <vector>

namespace replayfind
{
enum class Goal
{
    FINISH,     // the finish point is reached
    CHECKPOINT, // a checkpoint is lit and the runner lives
    DIE,        // the runner dies
    ALIVE,      // the runner is in play (after a death: the level restarted and it spawned)
};

struct SearchOptions
{
    int branching = 3;       // continuations tried per decision before giving up on it
    int maxDepth = 160;      // presses (and pauses) in one search
    int maxRollouts = 60000; // all trial runs of one search together
    int jobs = 2;            // trial runs at once
};

// Depth-first search over button presses on the real simulation. The game state is copied by
// fork(): each trial run is a child that plays one candidate press from the current state and
// reports how far the runner got; the best few candidates are followed, each in a child that
// carries on searching, so a dead end backs up to the last choice that had others.
class ReplaySearch
{
public:
    ReplaySearch(GameRun& run, const SearchOptions& options);
    ~ReplaySearch();

    // Searches from the run's current state. On success `presses` holds the new presses and
    // `goalFrame` the frame at which the goal was met; the run itself is not advanced.
    bool search(Goal goal, std::vector<Press>& presses, uint64_t& goalFrame);
    int getRollouts() const;

private:
    struct Candidate
    {
        int wait = 0; // frames with the button up first
        int hold = 0; // frames held; 0: no press, only the wait
    };
    struct Outcome
    {
        float score = 0.0F;
        bool reached = false;
        bool died = false;
    };
    struct Scored
    {
        Candidate candidate;
        Outcome outcome;
    };

    bool reached(Goal goal, const Probe& state, int32_t deathsAtStart) const;
    std::vector<Candidate> candidates() const;
    std::vector<Scored> evaluateAll(Goal goal);
    Outcome rollout(Goal goal, const Candidate& candidate);
    void apply(const Candidate& candidate);
    bool explore(Goal goal, int depth);
    void publish(uint64_t goalFrame);

    GameRun& run;
    SearchOptions options;
    struct Shared* shared = nullptr;
    std::vector<Press> script;
    int32_t deathsAtStart = 0;
};
} // namespace replayfind
