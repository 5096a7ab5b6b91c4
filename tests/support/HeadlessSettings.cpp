/*
 * Stores the fixed command line through setArgs first, then returns a fresh settings value;
 * nothing else is kept between calls.
 */
#include "support/HeadlessSettings.h"

#include "tessel/core/Args.h"

namespace testing_support
{
tessel::Settings headlessSettings()
{
    tessel::setArgs({"tests", "--headless", "--no-vsync"});
    tessel::Settings settings;
    settings.size = tessel::Size2(800.0F, 600.0F);
    settings.resizable = true;
    settings.title = "Grimvale tests";
    return settings;
}
} // namespace testing_support
