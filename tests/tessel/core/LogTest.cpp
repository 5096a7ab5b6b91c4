/*
 * Checks the log. Each message becomes one line on stderr, and a message longer than the buffer is
 * cut to fit. Consecutive identical lines are written once, followed by a count of the repeats
 * when a different line arrives or flushLog is called.
 */
#include "tessel/core/Log.h"

#include <gtest/gtest.h>

#include <string>

TEST(LogTest, WritesOneLineAndCutsOverlongMessages)
{
    // Flushing first keeps a repeat count held from earlier output out of this capture.
    tessel::flushLog();
    testing::internal::CaptureStderr();
    tessel::log("Failed to open %s", "level.json");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open level.json\n");

    // Twice the buffer size is sure to be cut.
    const std::string huge(tessel::LOG_BUFFER_SIZE * 2, 'x');
    testing::internal::CaptureStderr();
    tessel::log("%s", huge.c_str());
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.size(), tessel::LOG_BUFFER_SIZE); // buffer minus terminator, plus the line feed
    EXPECT_EQ(written.back(), '\n');
}

TEST(LogTest, CollapsesIdenticalConsecutiveLines)
{
    tessel::flushLog(); // nothing held back from earlier tests
    testing::internal::CaptureStderr();
    // Of 522 identical lines, the first is written and the other 521 are counted.
    for (int i = 0; i < 522; ++i)
        tessel::log("Bank %s: chunk %d is damaged", "music.bank", 7);
    tessel::log("Sprite sheet %s: \"frames\" is missing or invalid", "hero.json");
    tessel::log("Sprite sheet %s: \"frames\" is missing or invalid", "hero.json");
    tessel::flushLog();
    // A second flush with nothing held back writes nothing.
    tessel::flushLog(); // once only
    tessel::log("Failed to open %s", "level.json");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Bank music.bank: chunk 7 is damaged\n"
              "(last line repeated 521 more times)\n"
              "Sprite sheet hero.json: \"frames\" is missing or invalid\n"
              "(last line repeated 1 more time)\n"
              "Failed to open level.json\n");
    tessel::flushLog();
}
