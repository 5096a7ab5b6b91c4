#include "tessel/harness/RunOptions.h"

#include <gtest/gtest.h>

using tessel::RunOptions;

TEST(RunOptionsTest, ReadsTheHarnessSwitches)
{
    const auto options =
        RunOptions::parse({"grimvale", "-test", "001.lvl", "--frames", "120", "--fixed-step", "--seed", "9",
                           "--renderer", "empty", "--headless", "--report", "r.json", "--no-vsync",
                           "--record-draws", "draws.bin", "--audio-out", "sound.wav"});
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
    EXPECT_FALSE(options.fullscreen);
}

TEST(RunOptionsTest, MalformedValuesAreIgnored)
{
    const std::vector<std::vector<std::string>> cases = {
        {"grimvale", "--frames", "-5"},
        {"grimvale", "--frames", "12x"},
        {"grimvale", "--frames"},
        {"grimvale", "--seed", "99999999999"},
        {"grimvale", "--renderer", "vulkan"},
        {"grimvale", "--frames", ""},
    };
    for (const auto& args : cases)
    {
        const auto options = RunOptions::parse(args);
        EXPECT_FALSE(options.frames.has_value()) << args.back();
        EXPECT_FALSE(options.seed.has_value()) << args.back();
        EXPECT_TRUE(options.renderer.empty()) << args.back();
    }
}
