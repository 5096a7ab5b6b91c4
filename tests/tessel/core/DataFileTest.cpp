#include "support/TempDirectory.h"

#include "tessel/core/DataFile.h"

#include <gtest/gtest.h>

#include <string>

using tessel::ReadStatus;
using testing_support::TempDirectory;

namespace
{
TEST(DataFileTest, ABoundedReadStopsOneByteAfterTheCap)
{
    const TempDirectory temp;
    const struct
    {
        const char* name;
        std::string contents;
        std::size_t cap;
        ReadStatus status;
        std::size_t kept;
    } cases[] = {
        {"under", std::string(99, 'a'), 100, ReadStatus::READ, 99},
        {"at", std::string(100, 'a'), 100, ReadStatus::READ, 100},
        {"over", std::string(101, 'a'), 100, ReadStatus::TOO_LARGE, 0},
        {"far-over", std::string(100000, 'a'), 100, ReadStatus::TOO_LARGE, 0},
        {"empty", "", 0, ReadStatus::READ, 0},
    };
    for (const auto& file : cases)
    {
        std::string contents = "left over";
        EXPECT_EQ(tessel::readBoundedFile(temp.writeFile(file.name, file.contents), contents, file.cap),
                  file.status)
            << file.name;
        EXPECT_EQ(contents.size(), file.kept) << file.name;
    }
    std::string contents;
    EXPECT_EQ(tessel::readBoundedFile(temp.path() + "/absent", contents, 100), ReadStatus::NOT_FOUND);
    EXPECT_EQ(tessel::readBoundedFile("", contents, 100), ReadStatus::NOT_FOUND);
#ifndef _WIN32
    // A device that never ends costs no more than the cap.
    EXPECT_EQ(tessel::readBoundedFile("/dev/zero", contents, 1 << 20), ReadStatus::TOO_LARGE);
#endif
}

TEST(DataFileTest, AParseErrorSaysWhatAndWhere)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{\"a\": 1 \"b\": 2}", "missing a comma or '}' after an object member at offset 8"},
        {"", "the document is empty at offset 0"},
        {"\xEF\xBB\xBF[1,]", "invalid value at offset 3"},
        {"{\"levels\": [" + std::string(1234, ' ') + "x]}", "invalid value at offset 1,246"},
    };
    for (const auto& [text, described] : cases)
    {
        rapidjson::Document document;
        ASSERT_FALSE(tessel::parseJson(text, document)) << text;
        EXPECT_EQ(tessel::describeParseError(document), described) << text;
    }
}

TEST(DataFileTest, DigitsAreGroupedInThrees)
{
    EXPECT_EQ(tessel::groupDigits(0), "0");
    EXPECT_EQ(tessel::groupDigits(999), "999");
    EXPECT_EQ(tessel::groupDigits(1000), "1,000");
    EXPECT_EQ(tessel::groupDigits(16777216), "16,777,216");
}
} // namespace
