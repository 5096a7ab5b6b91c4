/*
 * Defines the global race starter pointer, which stays null until something sets it.
 */
#include "races/RaceStarter.h"

namespace Grimvale
{
RaceStarter* theRaceStarter = nullptr;
} // namespace Grimvale
