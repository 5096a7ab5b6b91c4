// replayfind LEVEL --out REPLAY [--respawn | --naive] [--dir FOLDER] [--rollouts N] [--jobs N] [--branching
// N] Searches the real game (base renderer, fixed 1/60 s steps, seed 1) for SPACE presses that finish LEVEL
// from a cold start, and writes them as a replay for `grimvale -test LEVEL --replay REPLAY`. With --respawn
// the script first lights a checkpoint, then dies, respawns and finishes. With --naive nothing is searched:
// the newcomer of NaivePlayer plays, and what it did is written (finished or not; the exit status says
// which). FOLDER is where the game's Resources folder is (the build folder); the default is the current one.
//
// replayfind LEVEL --measure REPLAY [--json OUT] [--max-shift N] [--no-holds] [--jobs N] [--min-window N]
// [--max-death-cost SECONDS] [--max-offscreen N] Measures how hard the route of a replay that finishes
// LEVEL is to play (RouteMeasure): each press's timing window, the replay time a death costs, whether
// each jump's landing was on screen at its press. The exit status is 1 when a limit given is broken.
// Paths are taken from FOLDER, as --out's are.

#include "GameRun.h"
#include "MeasureReport.h"
#include "NaivePlayer.h"
#include "Presses.h"
#include "ReplaySearch.h"
#include "tessel/core/NativeFiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Options
{
    std::string level;
    std::string out;
    std::string folder;
    bool respawn = false;
    bool naive = false;
    replayfind::SearchOptions search;
    std::string measure; // the replay to measure
    std::string json;
    replayfind::RouteMeasure::Options measuring;
    replayfind::MeasureGates gates;
    bool maxShiftGiven = false;
};

// A number option's value; false when it is not a whole number at least `least`.
bool readCount(const char* text, int least, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < least || number > 100000)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool readSeconds(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= 0.0 && value < 1.0e6;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--out" && hasValue)
            options.out = argv[++i];
        else if (argument == "--dir" && hasValue)
            options.folder = argv[++i];
        else if (argument == "--rollouts" && hasValue)
            options.search.maxRollouts = std::atoi(argv[++i]);
        else if (argument == "--jobs" && hasValue)
        {
            options.search.jobs = std::max(1, std::atoi(argv[++i]));
            options.measuring.windows.jobs = options.search.jobs;
        }
        else if (argument == "--measure" && hasValue)
            options.measure = argv[++i];
        else if (argument == "--json" && hasValue)
            options.json = argv[++i];
        else if (argument == "--max-shift" && hasValue)
        {
            if (!readCount(argv[++i], 0, options.measuring.windows.maxShift))
                return false;
            options.maxShiftGiven = true;
        }
        else if (argument == "--no-holds")
            options.measuring.windows.holds = false;
        else if (argument == "--min-window" && hasValue)
        {
            if (!readCount(argv[++i], 1, options.gates.minWindow))
                return false;
        }
        else if (argument == "--max-death-cost" && hasValue)
        {
            if (!readSeconds(argv[++i], options.gates.maxDeathSeconds))
                return false;
        }
        else if (argument == "--max-offscreen" && hasValue)
        {
            if (!readCount(argv[++i], 0, options.gates.maxOffScreen))
                return false;
        }
        else if (argument == "--branching" && hasValue)
            options.search.branching = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--respawn")
            options.respawn = true;
        else if (argument == "--naive")
            options.naive = true;
        else if (argument.rfind("--", 0) == 0 || !options.level.empty())
            return false;
        else
            options.level = argument;
    }
    if (!options.measure.empty())
    {
        // A check of a narrowest window needs only that window's frames each way, and no press further
        // once it has them.
        auto& windows = options.measuring.windows;
        windows.enough = options.gates.minWindow;
        if (options.gates.minWindow > 0 && !options.maxShiftGiven)
            windows.maxShift = options.gates.minWindow - 1;
        return !options.level.empty() && options.out.empty() && !options.naive && !options.respawn;
    }
    return !options.level.empty() && !options.out.empty() && !(options.naive && options.respawn);
}

int measureRoute(replayfind::GameRun& run, const Options& options, const replayfind::ReplayPresses& replay)
{
    replayfind::RouteMeasure measure(run, replay.getPresses(), options.measuring);
    const uint64_t lastFrame = replay.getQuitFrame() > 0
                                   ? replay.getQuitFrame()
                                   : (replay.getPresses().empty() ? 0 : replay.getPresses().back().up) + 600;
    if (!measure.measure(lastFrame))
    {
        std::fprintf(stderr, "replayfind: %s with %s: %s\n", options.level.c_str(), options.measure.c_str(),
                     measure.getError().c_str());
        return 2;
    }
    const replayfind::MeasureReport report(measure, options.level, options.measure);
    std::fputs(report.toText().c_str(), stdout);
    if (!options.json.empty())
    {
        const std::string json = report.toJson(options.gates);
        if (!tessel::native::replaceFile(options.json, reinterpret_cast<const unsigned char*>(json.data()),
                                         json.size()))
        {
            std::fprintf(stderr, "replayfind: cannot write %s\n", options.json.c_str());
            return 2;
        }
    }
    const auto broken = report.brokenGates(options.gates);
    for (const auto& line : broken)
        std::fprintf(stderr, "replayfind: %s: %s\n", options.level.c_str(), line.c_str());
    return broken.empty() ? 0 : 1;
}

const char* goalName(replayfind::Goal goal)
{
    switch (goal)
    {
    case replayfind::Goal::FINISH:
        return "finish";
    case replayfind::Goal::CHECKPOINT:
        return "checkpoint";
    case replayfind::Goal::DIE:
        return "death";
    case replayfind::Goal::ALIVE:
        return "respawn";
    }
    return "?";
}

// Written beside the old file and moved over it, so a stopped run never leaves half a replay.
bool writeReplay(const Options& options, const std::vector<replayfind::Press>& presses, uint64_t endFrame,
                 bool finished)
{
    std::ostringstream text;
    text << "# " << options.level;
    if (options.naive)
        text << ": the naive player of tools/replayfind (--naive): a tap whenever something is one tile "
                "ahead, nothing else; "
             << (finished ? "finishes in one life at frame " : "does not finish; stopped at frame ")
             << endFrame << ".\n";
    else
        text << (options.respawn ? ": dies once, respawns at a checkpoint, finishes"
                                 : ": finishes in one life")
             << ". Found by tools/replayfind; the finish comes at frame " << endFrame << ".\n";
    text << "# frame  action\n";
    for (const auto& press : presses)
    {
        text << press.down << " key-down SPACE\n";
        text << press.up << " key-up SPACE\n";
    }
    text << endFrame + 60 << " quit\n";
    const std::string bytes = text.str();
    return tessel::native::replaceFile(options.out, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size());
}

// The naive player's run: the same first press as the search, then the newcomer alone.
int playNaive(replayfind::GameRun& run, const Options& options, std::vector<replayfind::Press>& presses)
{
    constexpr uint64_t LAST_FRAME = 60 * 300;
    replayfind::NaivePlayer player(run);
    player.play(LAST_FRAME, presses);
    const auto state = run.probe();
    if (!writeReplay(options, presses, run.getFrame(), state.finished))
    {
        std::fprintf(stderr, "replayfind: cannot write %s\n", options.out.c_str());
        return 2;
    }
    if (!state.finished)
    {
        std::fprintf(stderr,
                     "replayfind: the naive player %s at frame %llu (x %.0f, y %.0f) after %zu presses\n",
                     state.alive ? "got stuck" : "died", static_cast<unsigned long long>(run.getFrame()),
                     state.x, state.y, presses.size());
        return 1;
    }
    std::printf("%s: the naive player finished at frame %llu (%.2f s) with %zu presses\n",
                options.level.c_str(), static_cast<unsigned long long>(run.getFrame()),
                static_cast<double>(run.getFrame()) / 60.0, presses.size());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
    {
        std::fprintf(
            stderr,
            "usage: replayfind LEVEL --out REPLAY [--respawn | --naive] [--dir FOLDER] [--rollouts N] "
            "[--jobs N] [--branching N]\n"
            "       replayfind LEVEL --measure REPLAY [--json OUT] [--dir FOLDER] [--max-shift N] "
            "[--no-holds] "
            "[--jobs N] [--min-window N] [--max-death-cost SECONDS] [--max-offscreen N]\n");
        return 2;
    }
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0)
    {
        std::fprintf(stderr, "replayfind: cannot enter %s\n", options.folder.c_str());
        return 2;
    }
    replayfind::ReplayPresses replay;
    if (!options.measure.empty() && !replay.load(options.measure))
    {
        std::fprintf(stderr, "replayfind: %s\n", replay.getError().c_str());
        return 2;
    }
    replayfind::GameRun run;
    if (!run.start(options.level, "Resources"))
    {
        std::fprintf(stderr, "replayfind: %s does not start\n", options.level.c_str());
        return 2;
    }
    if (!options.measure.empty())
        return measureRoute(run, options, replay);

    // The first press brings the runner in; the search starts once it runs.
    std::vector<replayfind::Press> presses = {{10, 12}};
    replayfind::play(run, presses, 12);
    while (!run.probe().alive && run.getFrame() < 60)
        run.frame(false);
    if (options.naive)
        return playNaive(run, options, presses);

    std::vector<replayfind::Goal> goals;
    if (options.respawn)
        goals = {replayfind::Goal::CHECKPOINT, replayfind::Goal::DIE, replayfind::Goal::ALIVE};
    goals.push_back(replayfind::Goal::FINISH);

    replayfind::ReplaySearch search(run, options.search);
    uint64_t goalFrame = 0;
    for (const auto goal : goals)
    {
        std::vector<replayfind::Press> found;
        if (!search.search(goal, found, goalFrame))
        {
            const auto state = run.probe();
            std::fprintf(stderr,
                         "replayfind: no way to the %s from frame %llu (x %.0f, y %.0f) after %d runs\n",
                         goalName(goal), static_cast<unsigned long long>(run.getFrame()), state.x, state.y,
                         search.getRollouts());
            return 1;
        }
        presses.insert(presses.end(), found.begin(), found.end());
        replayfind::play(run, presses, goalFrame);
        std::fprintf(stderr, "replayfind: %s at frame %llu with %zu presses (%d runs)\n", goalName(goal),
                     static_cast<unsigned long long>(goalFrame), presses.size(), search.getRollouts());
    }
    if (!writeReplay(options, presses, goalFrame, true))
    {
        std::fprintf(stderr, "replayfind: cannot write %s\n", options.out.c_str());
        return 2;
    }
    std::printf("%s: finished at frame %llu (%.2f s) with %zu presses\n", options.level.c_str(),
                static_cast<unsigned long long>(goalFrame), static_cast<double>(goalFrame) / 60.0,
                presses.size());
    return 0;
}
