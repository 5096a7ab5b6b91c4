#pragma once

#include "tessel/math/Size2.h"
#include "tessel/video/RendererDriver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel
{
// What the game asks of the window and renderer the platform makes, and where its files are; the
// engine fills in the driver.
struct Settings
{
    int32_t driver = DRIVER_EMPTY;
    Size2 size;
    bool resizable = false;
    bool fullscreen = false;
    float targetFPS = 60.0F;
    std::string title = "tessel";
    // Folders the game's files are found in, beside the working folder and the executable's.
    std::vector<std::string> resourcePaths;
    // Pictures the first screen shows: decoding starts while the window and renderer are made.
    std::vector<std::string> firstPictures;
    // The game's own command-line switches, each taking one value (e.g. "-test" FILE); any other
    // argument the engine does not know stops the run.
    std::vector<std::string> gameSwitches;
    // The game's switches whose value may be left out (e.g. "--host" [PORT]).
    std::vector<std::string> gameOptionalSwitches;
    // The game's switches that take no value (e.g. "--watch").
    std::vector<std::string> gameFlags;
};
} // namespace tessel
