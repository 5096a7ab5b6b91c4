#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// A headless run plays into nothing even when it opens no window (the drawing-free renderer),
// and a driver named by the environment still wins.
TEST(HeadlessDriversSDLTest, AHeadlessRunWithoutAWindowStillChoosesTheSilentSoundDriver)
{
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {{nullptr, "dummy"}, {"disk", "disk"}};
    for (const auto& c : cases)
    {
        if (c.given)
            setenv("SDL_AUDIODRIVER", c.given, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        tessel::setArgs({"tests", "--headless", "--renderer", "empty"});
        tessel::Settings settings;
        ASSERT_TRUE(tessel::theEngine().init(settings));
        const char* chosen = std::getenv("SDL_AUDIODRIVER");
        EXPECT_EQ(std::string(chosen ? chosen : "(none)"), c.expected);
        tessel::theEngine().end();
    }
    unsetenv("SDL_AUDIODRIVER");
}
} // namespace
