#pragma once

#include <cstdint>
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
    std::string renderer;           // --renderer empty|gl|d3d11; empty string: the platform's own
    bool headless = false;          // --headless
    std::string screenshot;         // --screenshot FILE
    std::string replay;             // --replay FILE
    std::string report;             // --report FILE
    std::string recordDraws;        // --record-draws FILE
    std::string audioOut;           // --audio-out FILE.wav: the sound mixed in step with the frames
    std::string saveDir;            // --save-dir DIR
    bool noVsync = false;           // --no-vsync
    bool fullscreen = false;        // --fullscreen

    // Unknown switches are left to the game; malformed values are logged and ignored.
    static RunOptions parse(const std::vector<std::string>& args);
};
} // namespace tessel
