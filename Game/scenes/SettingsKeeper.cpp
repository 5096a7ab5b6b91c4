/*
 * Holds the game's one global pointer to its settings keeper, which starts null.
 */
#include "scenes/SettingsKeeper.h"

namespace Grimvale
{
SettingsKeeper* theSettings = nullptr;
} // namespace Grimvale
