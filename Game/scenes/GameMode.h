#pragma once

#include <cstdint>

namespace Grimvale
{
// How runners join a level and which deaths send it back to waiting. The numbers are the ones a
// game description carries, so they never change.
enum class GameMode : int32_t
{
    // Every runner answers to any key or the default pad buttons; any death stops the level.
    ANY_BUTTON = 1,
    // Each runner keeps the key or button that made it; the level stops once nobody is alive.
    // The external button devices join too. The menus start games in this mode.
    OWN_BUTTON = 2,
    // As with own buttons, but deaths never stop the level.
    NONSTOP = 3
};
} // namespace Grimvale
