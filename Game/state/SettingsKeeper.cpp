/*
 * Defines the single global pointer through which the settings menu reaches the running
 * application's settings.
 */
#include "state/SettingsKeeper.h"

namespace Grimvale
{
SettingsKeeper* theSettings = nullptr;
} // namespace Grimvale
