#include "tessel/core/Log.h"

#include <gtest/gtest.h>

#include <string>

TEST(LogTest, WritesOneLineAndCutsOverlongMessages)
{
    testing::internal::CaptureStderr();
    tessel::log("Failed to open %s", "level.json");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open level.json\n");

    const std::string huge(tessel::LOG_BUFFER_SIZE * 2, 'x');
    testing::internal::CaptureStderr();
    tessel::log("%s", huge.c_str());
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.size(), tessel::LOG_BUFFER_SIZE); // buffer minus terminator, plus the line feed
    EXPECT_EQ(written.back(), '\n');
}
