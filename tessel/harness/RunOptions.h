#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessel
{
// The command-line switches that steer a run of the program (the harness the tests drive).
struct RunOptions
{
    std::optional<uint64_t> frames; // --frames N: quit after N frames
    bool fixedStep = false;         // --fixed-step: every frame lasts exactly 1/60 s
    std::optional<uint32_t> seed;   // --seed N
    std::string renderer;           // --renderer NAME (a RendererDriver); empty: the platform's own
    bool headless = false;          // --headless
    std::string screenshot;         // --screenshot FILE
    std::string replay;             // --replay FILE
    std::string report;             // --report FILE
    std::string recordDraws;        // --record-draws FILE
    std::string audioOut;           // --audio-out FILE.wav: the sound mixed in step with the frames
    std::string saveDir;            // --save-dir DIR
    bool noVsync = false;           // --no-vsync
    bool fullscreen = false;        // --fullscreen
    // The values of the game's own switches (e.g. "-test" FILE), by switch; an optional-valued
    // switch given alone, and a game flag given, are here with an empty value.
    std::map<std::string, std::string> gameValues;
    // What is wrong with the command line, one line naming the argument; empty when nothing is.
    std::string error;

    // Whether the run's renderer draws pixels (screenshots need one that does).
    bool draws() const;

    // The largest --frames: about 48 years at 60 frames a second, far past any real run.
    static constexpr uint64_t MAX_FRAMES = 100'000'000'000ULL;

    // gameSwitches are the switches the game reads itself, each taking one value. A malformed or
    // missing value, a value that is itself a switch, and an unknown argument all set error: a
    // run steered by a command line it does not understand would not do what was asked.
    // gameOptionalSwitches take a value only when one follows; given alone, their value is empty.
    // gameFlags take no value at all: a word after one is read as an argument of its own.
    static RunOptions parse(const std::vector<std::string>& args,
                            const std::vector<std::string>& gameSwitches = {},
                            const std::vector<std::string>& gameOptionalSwitches = {},
                            const std::vector<std::string>& gameFlags = {});
};
} // namespace tessel
