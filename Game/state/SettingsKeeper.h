#pragma once

#include "state/Settings.h"

namespace Grimvale
{
// The settings as the settings menu sees them. The application keeps, applies and saves them.
class SettingsKeeper
{
public:
    virtual ~SettingsKeeper() = default;

    virtual const Settings& getSettings() const = 0;
    // Applies the new settings at once and stores them.
    virtual void changeSettings(const Settings& settings) = 0;
};

// The running game's settings; null while no application runs.
extern SettingsKeeper* theSettings;
} // namespace Grimvale
