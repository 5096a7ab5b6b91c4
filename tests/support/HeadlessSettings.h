#pragma once

#include "tessel/platform/Settings.h"

namespace testing_support
{
// The command line and settings every windowed check starts the engine with: headless, no
// vertical sync, a resizable 800 x 600 window titled "Grimvale tests".
tessel::Settings headlessSettings();
} // namespace testing_support
