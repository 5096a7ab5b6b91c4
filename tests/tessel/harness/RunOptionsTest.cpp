/*
 * Tests RunOptions::parse, which reads the command line into harness settings and into gameValues
 * for the switches a game declares. The first argument after the list is the game's switches that
 * take a value, the second those whose value may be left out, the third flags that take none. A
 * failed parse names the first problem in error, and these tests match its start. They also check
 * the limits of each number, the last of a repeated switch winning, and draws(), which is false
 * only for the empty renderer.
 */
#include "tessel/harness/RunOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using tessel::RunOptions;

TEST(RunOptionsTest, ReadsTheHarnessSwitches)
{
    // The first element is the program name; "-test" is declared as a game switch with a value.
    const auto options =
        RunOptions::parse({"grimvale", "-test", "001.lvl", "--frames", "120", "--fixed-step", "--seed", "9",
                           "--renderer", "empty", "--headless", "--report", "r.json", "--no-vsync",
                           "--record-draws", "draws.bin", "--audio-out", "sound.wav"},
                          {"-test"});
    // An empty error means the whole line was read.
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.gameValues.at("-test"), "001.lvl");
    ASSERT_TRUE(options.frames.has_value());
    EXPECT_EQ(*options.frames, 120U);
    EXPECT_TRUE(options.fixedStep);
    ASSERT_TRUE(options.seed.has_value());
    EXPECT_EQ(*options.seed, 9U);
    EXPECT_EQ(options.renderer, "empty");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.report, "r.json");
    EXPECT_EQ(options.recordDraws, "draws.bin");
    EXPECT_EQ(options.audioOut, "sound.wav");
    EXPECT_TRUE(options.noVsync);
    // Switches not given keep their defaults: fullscreen is off.
    EXPECT_FALSE(options.fullscreen);
}

TEST(RunOptionsTest, EveryInvalidValueAndUnknownArgumentIsRefusedByName)
{
    const struct
    {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"grimvale", "--frames", "-5"}, "Invalid value '-5' for --frames: not a whole number from 1 to"},
        {{"grimvale", "--frames", "-1"}, "Invalid value '-1' for --frames"},
        {{"grimvale", "--frames", "abc"}, "Invalid value 'abc' for --frames"},
        {{"grimvale", "--frames", "1e3"}, "Invalid value '1e3' for --frames"},
        {{"grimvale", "--frames", "12x"}, "Invalid value '12x' for --frames"},
        {{"grimvale", "--frames", " 12"}, "Invalid value ' 12' for --frames"},
        {{"grimvale", "--frames", "+12"}, "Invalid value '+12' for --frames"},
        {{"grimvale", "--frames", "0"}, "Invalid value '0' for --frames"},
        {{"grimvale", "--frames", "100000000001"}, "Invalid value '100000000001' for --frames"},
        {{"grimvale", "--frames", "99999999999999999999999"},
         "Invalid value '99999999999999999999999' for --frames"},
        {{"grimvale", "--frames", ""}, "Invalid value '' for --frames"},
        {{"grimvale", "--frames"}, "Missing value for --frames"},
        {{"grimvale", "--frames", "5", "--seed"}, "Missing value for --seed"},
        {{"grimvale", "--seed", "99999999999"},
         "Invalid value '99999999999' for --seed: not a whole number from 0 to 4294967295"},
        {{"grimvale", "--seed", "-1"}, "Invalid value '-1' for --seed"},
        {{"grimvale", "--renderer", "vulkan"},
         "Invalid value 'vulkan' for --renderer: not one of empty, gl, d3d11"},
        {{"grimvale", "--report", "--headless"},
         "Invalid value '--headless' for --report: a switch where a name belongs"},
        {{"grimvale", "--screenshot", ""}, "Invalid value '' for --screenshot: an empty name"},
        {{"grimvale", "--replay"}, "Missing value for --replay"},
        {{"grimvale", "-test", "--headless"},
         "Invalid value '--headless' for -test: a switch where a name belongs"},
        {{"grimvale", "-test"}, "Missing value for -test"},
        {{"grimvale", "--fulscreen"}, "Unknown argument '--fulscreen'"},
        {{"grimvale", "--frames", "5", "extra.lvl"}, "Unknown argument 'extra.lvl'"},
        {{"grimvale", "-TEST", "a.lvl"}, "Unknown argument '-TEST'"},
        {{"grimvale", "--renderer", "empty", "--screenshot", "end.png"},
         "--screenshot end.png cannot be taken with --renderer empty, which draws nothing"},
        // The first thing wrong is the one named.
        {{"grimvale", "--seed", "x", "--frames", "y"}, "Invalid value 'x' for --seed"},
    };
    for (const auto& c : cases)
    {
        const auto options = RunOptions::parse(c.args, {"-test"});
        // rfind at 0 is found only when error starts with the expected text, so a case may give
        // just the start of the message.
        EXPECT_EQ(options.error.rfind(c.error, 0), 0U) << "'" << options.error << "' for " << c.error;
    }
}

TEST(RunOptionsTest, ValidValuesAtTheirLimitsAreTaken)
{
    // The frames limit, 100000000000, and the largest seed, 4294967295, both pass.
    const auto options = RunOptions::parse({"grimvale", "--frames", "100000000000", "--seed", "4294967295",
                                            "-test", "level.lvl", "--renderer", "gl", "--frames", "1"},
                                           {"-test"});
    EXPECT_EQ(options.error, "");
    ASSERT_TRUE(options.frames.has_value());
    // --frames is given twice: 100000000000, then 1; the 1 is kept.
    EXPECT_EQ(*options.frames, 1U); // the last of a repeated switch wins
    ASSERT_TRUE(options.seed.has_value());
    EXPECT_EQ(*options.seed, 4294967295U);
    EXPECT_EQ(options.gameValues.at("-test"), "level.lvl");
    // The limit is accepted as the value and equals MAX_FRAMES.
    EXPECT_EQ(RunOptions::parse({"grimvale", "--frames", "100000000000"}).frames, RunOptions::MAX_FRAMES);
    // Without the game's switches declared, -test is unknown to the engine.
    EXPECT_EQ(RunOptions::parse({"grimvale", "-test", "level.lvl"}).error, "Unknown argument '-test'");
    // No arguments beyond the program name is not an error.
    EXPECT_EQ(RunOptions::parse({"grimvale"}).error, "");
}

TEST(RunOptionsTest, EveryRendererButTheDrawingFreeOneDraws)
{
    const struct
    {
        std::vector<std::string> args;
        bool draws;
    } cases[] = {
        {{"grimvale"}, true}, // the platform's own
        {{"grimvale", "--renderer", "empty"}, false},
        {{"grimvale", "--renderer", "gl"}, true},
        {{"grimvale", "--renderer", "d3d11"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunOptions::parse(c.args).draws(), c.draws) << c.args.back();
}

TEST(RunOptionsTest, AnOptionalValuedSwitchTakesAValueOnlyWhenOneFollows)
{
    const struct
    {
        std::vector<std::string> args;
        std::optional<std::string> host;
    } cases[] = {
        {{"grimvale", "--host"}, ""},
        {{"grimvale", "--host", "--fixed-step"}, ""},
        {{"grimvale", "--host", "7000", "--fixed-step"}, "7000"},
        {{"grimvale", "--fixed-step"}, std::nullopt},
    };
    for (const auto& [args, host] : cases)
    {
        const auto options = RunOptions::parse(args, {"-test"}, {"--host"});
        SCOPED_TRACE(args.size() > 1 ? args[1] : "no switch");
        EXPECT_EQ(options.error, "");
        const auto found = options.gameValues.find("--host");
        ASSERT_EQ(found != options.gameValues.end(), host.has_value());
        if (host)
        {
            EXPECT_EQ(found->second, *host);
        }
    }
    // The switch that follows a bare --host still takes effect.
    EXPECT_TRUE(RunOptions::parse({"grimvale", "--host", "--fixed-step"}, {}, {"--host"}).fixedStep);
}

TEST(RunOptionsTest, AGameFlagTakesNoValueAndAWordAfterItIsAnArgumentOfItsOwn)
{
    const struct
    {
        std::vector<std::string> args;
        bool watch;
        const char* error;
    } cases[] = {
        {{"grimvale", "--watch"}, true, ""},
        {{"grimvale", "--watch", "--play", "a.lvl"}, true, ""},
        {{"grimvale", "--play", "a.lvl", "--watch", "--fixed-step"}, true, ""},
        {{"grimvale", "--play", "a.lvl"}, false, ""},
        {{"grimvale", "--watch", "a.lvl"}, true, "Unknown argument 'a.lvl'"},
        {{"grimvale", "--WATCH"}, false, "Unknown argument '--WATCH'"},
    };
    for (const auto& c : cases)
    {
        const auto options = RunOptions::parse(c.args, {"--play"}, {}, {"--watch"});
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(options.error, c.error);
        const auto found = options.gameValues.find("--watch");
        ASSERT_EQ(found != options.gameValues.end(), c.watch);
        if (c.watch)
        {
            // A flag's entry in gameValues is always an empty string.
            EXPECT_EQ(found->second, "");
        }
    }
    // Without the game's flags declared, the engine does not know it.
    EXPECT_EQ(RunOptions::parse({"grimvale", "--watch"}).error, "Unknown argument '--watch'");
}
