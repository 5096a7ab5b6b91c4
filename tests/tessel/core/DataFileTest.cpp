/*
 * Checks the bounded and whole-file readers, the regular-file opener, JSON loading and the text of
 * parse errors. Each kind of path is run through all the readers, which must agree on a status and
 * a one-line reason and must leave the path unchanged. The bounded read is checked on each side of
 * its size cap. Parse errors are described by kind and byte offset, with digits grouped in threes.
 */
#include "support/PathKinds.h"
#include "support/TempDirectory.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/NativeFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

using tessel::ReadStatus;
using testing_support::TempDirectory;

namespace
{
TEST(DataFileTest, ABoundedReadStopsOneByteAfterTheCap)
{
    const TempDirectory temp;
    // Each case gives the file contents, the cap, the expected status and how many bytes the
    // output keeps. Exactly 100 bytes under a cap of 100 is read whole, 101 is TOO_LARGE and keeps
    // nothing, and an empty file fits a cap of 0.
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
        // Starting from text shows that the output is replaced rather than appended to, and is
        // emptied on TOO_LARGE.
        std::string contents = "left over";
        EXPECT_EQ(tessel::readBoundedFile(temp.writeFile(file.name, file.contents), contents, file.cap),
                  file.status)
            << file.name;
        EXPECT_EQ(contents.size(), file.kept) << file.name;
    }
    std::string contents;
    EXPECT_EQ(tessel::readBoundedFile(temp.path() + "/absent", contents, 100), ReadStatus::NOT_FOUND);
    // An empty path reads as not found rather than as some other failure.
    EXPECT_EQ(tessel::readBoundedFile("", contents, 100), ReadStatus::NOT_FOUND);
#ifndef _WIN32
    // A device that never ends costs nothing: it is no regular file.
    std::string problem;
    // /dev/zero never ends, so it is refused before any reading; even a 1 MiB cap (1 << 20 bytes)
    // is never filled.
    EXPECT_EQ(tessel::readBoundedFile("/dev/zero", contents, 1 << 20, &problem), ReadStatus::NOT_REGULAR);
    EXPECT_EQ(problem, "a device, not a regular file");
#endif
}

#ifndef _WIN32
// What each path kind should give: the status and the reason text, which is empty both for a read
// and for a missing path.
struct ReadCase
{
    testing_support::PathCase path;
    ReadStatus status;
    const char* problem;
};

// Makes gtest show the case by its path name instead of a byte dump.
void PrintTo(const ReadCase& readCase, std::ostream* out)
{
    *out << readCase.path.name;
}

class RegularFileReading : public ::testing::TestWithParam<ReadCase>
{
};

// Only a regular file (or a link to one) is read; a pipe nobody writes is refused at once instead
// of waited on for ever, and nothing is changed at the path.
TEST_P(RegularFileReading, OpensOnlyRegularFilesAndWaitsOnNothing)
{
    const TempDirectory temp;
    const std::string path = temp.path() + "/records.json";
    // makePathKind builds the path as the case's kind with these contents where it can hold them.
    // Describing the path beforehand lets the last check show that no reader changed it.
    testing_support::makePathKind(GetParam().path.kind, path, "contents");
    const std::string before = testing_support::describePath(path);

    // Set beforehand so the check shows the reason is overwritten, and cleared to empty on
    // success.
    std::string problem = "left over";
    std::FILE* file = tessel::native::openRegularFile(path, problem);
    // openRegularFile returns a stream exactly where the bounded read succeeds; the caller owns it
    // and closes it here.
    EXPECT_EQ(file != nullptr, GetParam().status == ReadStatus::READ);
    EXPECT_EQ(problem, GetParam().problem);
    if (file)
        std::fclose(file);

    std::string contents;
    problem = "left over";
    EXPECT_EQ(tessel::readBoundedFile(path, contents, 100, &problem), GetParam().status);
    EXPECT_EQ(problem, GetParam().problem);
    EXPECT_EQ(contents, GetParam().status == ReadStatus::READ ? "contents" : "");
    // readWholeFile reports only success or failure, which must match READ for each kind.
    EXPECT_EQ(tessel::readWholeFile(path, contents), GetParam().status == ReadStatus::READ);
    EXPECT_EQ(testing_support::describePath(path), before);
}

// The name generator gives each instance its case's path name, so a failure points at the kind of
// path.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileReading,
    ::testing::Values(
        ReadCase{{"Regular", testing_support::PathKind::REGULAR}, ReadStatus::READ, ""},
        ReadCase{{"Missing", testing_support::PathKind::MISSING}, ReadStatus::NOT_FOUND, ""},
        ReadCase{{"Folder", testing_support::PathKind::FOLDER},
                 ReadStatus::NOT_REGULAR,
                 "a folder, not a regular file"},
        ReadCase{
            {"Pipe", testing_support::PathKind::PIPE}, ReadStatus::NOT_REGULAR, "a pipe, not a regular file"},
        ReadCase{{"LinkToRegular", testing_support::PathKind::LINK_TO_REGULAR}, ReadStatus::READ, ""},
        ReadCase{{"LinkToDevice", testing_support::PathKind::LINK_TO_DEVICE},
                 ReadStatus::NOT_REGULAR,
                 "a device, not a regular file"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.path.name); });

TEST(DataFileTest, AJsonDataFileThatIsNoRegularFileIsRefusedWithOneLine)
{
    const TempDirectory temp;
    const std::string path = temp.path() + "/level.json";
    testing_support::makePathKind(testing_support::PathKind::PIPE, path, "");
    rapidjson::Document document;
    testing::internal::CaptureStderr();
    // With a pipe at the path, the loader fails and writes one line with the path and the same
    // reason the readers give.
    EXPECT_FALSE(tessel::loadJsonFile(nullptr, path, document));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failed to open " + path + ": a pipe, not a regular file\n");
}
#endif

TEST(DataFileTest, AParseErrorSaysWhatAndWhere)
{
    // Offsets count bytes from the start. In the first case, 8 is where "b" begins. The BOM case
    // expects offset 3, past the three-byte byte order mark. In the last, a 12-byte opening and
    // 1234 spaces put the x at 1246, printed with a comma.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"a\": 1 \"b\": 2}", "missing a comma or '}' after an object member at offset 8"},
        {"", "the document is empty at offset 0"},
        {"\xEF\xBB\xBF[1,]", "invalid value at offset 3"},
        {"{\"levels\": [" + std::string(1234, ' ') + "x]}", "invalid value at offset 1,246"},
    };
    for (const auto& [text, described] : cases)
    {
        rapidjson::Document document;
        // ASSERT ends the test if a text unexpectedly parses, since the description below would
        // then mean nothing.
        ASSERT_FALSE(tessel::parseJson(text, document)) << text;
        EXPECT_EQ(tessel::describeParseError(document), described) << text;
    }
}

TEST(DataFileTest, DigitsAreGroupedInThrees)
{
    // Commas go between groups of three counted from the right, so numbers under 1000 get none and
    // 16777216 becomes 16,777,216.
    EXPECT_EQ(tessel::groupDigits(0), "0");
    EXPECT_EQ(tessel::groupDigits(999), "999");
    EXPECT_EQ(tessel::groupDigits(1000), "1,000");
    EXPECT_EQ(tessel::groupDigits(16777216), "16,777,216");
}
} // namespace
