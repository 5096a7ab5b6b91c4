#include "support/PathKinds.h"
#include "support/TempDirectory.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/NativeFiles.h"
#include "tessel/core/NativeProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

using tessel::FileSystem;

namespace
{
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool replace(const std::string& path, const std::string& text)
{
    return tessel::native::replaceFile(path, reinterpret_cast<const unsigned char*>(text.data()),
                                       text.size());
}

std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names = tessel::native::listFolder(folder);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(ReplaceFileTest, TemporaryNamesCarryTheirWritersProcessId)
{
    const struct
    {
        const char* name;
        unsigned long owner;
    } cases[] = {
        {"save.dat.tmp-4242-0", 4242},
        {"records.json.tmp-1-18446744073709551615", 1},
        {"a.tmp-b.tmp-77-3", 77},
        {"save.dat.tmp-4294967295-1", 4294967295UL},
        {"save.dat", 0},
        {"save.dat.tmp", 0},               // the fixed name of old writers: not known to be a stray
        {".tmp-12-1", 0},                  // nothing it belongs to
        {"save.dat.tmp-12-", 0},           // no count
        {"save.dat.tmp--1", 0},            // no process id
        {"save.dat.tmp-12-1x", 0},         // more after the count
        {"save.dat.tmp-12345678901-1", 0}, // more than 32 bits of process id
        {"save.dat.tmp-12-1.bak", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::getTemporaryOwner(c.name), c.owner) << c.name;
}

TEST(ReplaceFileTest, WritesLeaveNoTemporaryFileAndSayWhyTheyFail)
{
    testing_support::TempDirectory temporary;
    const std::string path = temporary.path() + tessel::DIRECTORY_SEPARATOR + "save.dat";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(replace(path, "version " + std::to_string(i)));
    EXPECT_EQ(readText(path), "version 2");
    EXPECT_EQ(folderNames(temporary.path()), std::vector<std::string>{"save.dat"});

    // A folder below a regular file can be written by nobody, root included.
    std::string reason;
    const std::string blocked = path + tessel::DIRECTORY_SEPARATOR + "save.dat";
    EXPECT_FALSE(
        tessel::native::replaceFile(blocked, reinterpret_cast<const unsigned char*>("x"), 1, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(readText(path), "version 2");
}

#ifndef _WIN32
// Two programs on one save folder: each write of each one lands, none takes the other's
// temporary file.
TEST(ReplaceFileTest, TwoProcessesWritingOneFileBothSucceed)
{
    testing_support::TempDirectory temporary;
    const std::string path = temporary.path() + "/save.dat";
    constexpr int WRITES = 300;
    pid_t writers[2];
    for (int writer = 0; writer < 2; ++writer)
    {
        writers[writer] = fork();
        ASSERT_GE(writers[writer], 0);
        if (writers[writer] == 0)
        {
            for (int i = 0; i < WRITES; ++i)
                if (!replace(path, "writer " + std::to_string(writer)))
                    _exit(1);
            _exit(0);
        }
    }
    for (const pid_t writer : writers)
    {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    const std::string text = readText(path);
    EXPECT_TRUE(text == "writer 0" || text == "writer 1") << text;
    EXPECT_EQ(folderNames(temporary.path()), std::vector<std::string>{"save.dat"});
}

TEST(ReplaceFileTest, OnlyTheOwnTemporaryFilesOfEndedWritersAreRemoved)
{
    testing_support::TempDirectory temporary;
    // A real process id that no process has any more.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string endedId = std::to_string(ended);
    const std::string runningId = std::to_string(tessel::native::processId());
    const std::vector<std::string> names = {
        "save.dat",
        "save.dat.tmp-" + endedId + "-0",
        "records.json.tmp-" + endedId + "-17",
        "save.dat.tmp-" + runningId + "-2", // a writer at work
        "save.dat.tmp",                     // not of this pattern
        "notes.txt",
        "holiday.jpg.tmp-" + endedId + "-0", // of the pattern, but another program's file
    };
    for (const auto& name : names)
        temporary.writeFile(name, "x");
    std::filesystem::create_directory(temporary.path() + "/old.tmp-" + endedId + "-1");

    const std::vector<std::string> own = {"save.dat", "records.json", "old"};
    auto removed = FileSystem::removeStrayTemporaries(temporary.path(), own);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"records.json.tmp-" + endedId + "-17",
                                                 "save.dat.tmp-" + endedId + "-0"}));
    EXPECT_EQ(folderNames(temporary.path()),
              (std::vector<std::string>{"holiday.jpg.tmp-" + endedId + "-0", "notes.txt",
                                        "old.tmp-" + endedId + "-1", "save.dat", "save.dat.tmp",
                                        "save.dat.tmp-" + runningId + "-2"}));
    EXPECT_TRUE(FileSystem::removeStrayTemporaries(temporary.path() + "/missing", own).empty());
}

using testing_support::describePath;
using testing_support::PathCase;
using testing_support::PathKind;

// What each writer leaves at a path of each kind: "" for what it refuses, which stays as it was.
struct WriteCase
{
    PathCase path;
    const char* replaced; // replaceFile's refusal, "" when it writes
    const char* output;   // writeOutput's refusal, "" when it writes
};

void PrintTo(const WriteCase& writeCase, std::ostream* out)
{
    *out << writeCase.path.name;
}

class WritesByKind : public ::testing::TestWithParam<WriteCase>
{
protected:
    // Writes through the writer and checks what is left: the new bytes where it writes (through a
    // link, into its target, the link staying), else what was there, and no temporary file.
    void check(const std::function<bool(const std::string&, std::string*)>& write, const char* refusal)
    {
        const testing_support::TempDirectory temporary;
        const std::string path = temporary.path() + "/records.json";
        const std::string target = testing_support::makePathKind(GetParam().path.kind, path, "old");
        const std::string before = describePath(path);
        std::string reason;
        EXPECT_EQ(write(path, &reason), std::string(refusal).empty());
        EXPECT_EQ(reason, refusal);
        const bool written = std::string(refusal).empty();
        EXPECT_EQ(describePath(path), GetParam().path.kind == PathKind::MISSING ? "a file" : before);
        const bool intoAFile = written && GetParam().path.kind != PathKind::LINK_TO_DEVICE;
        if (intoAFile || !target.empty())
        {
            EXPECT_EQ(readText(target.empty() ? path : target), intoAFile ? "new" : "old");
        }
        for (const std::string& folder : {temporary.path(), temporary.path() + "/kept"})
            for (const std::string& name : folderNames(folder))
                EXPECT_EQ(FileSystem::getTemporaryOwner(name), 0UL) << name;
    }
};

TEST_P(WritesByKind, ReplaceOnlyARegularFileOrNothingAndKeepLinksLinks)
{
    check(
        [](const std::string& path, std::string* reason) {
            return tessel::native::replaceFile(path, reinterpret_cast<const unsigned char*>("new"), 3,
                                               reason);
        },
        GetParam().replaced);
}

TEST_P(WritesByKind, OutputsGoIntoDevicesAndNeverWaitForAReader)
{
    check(
        [](const std::string& path, std::string* reason) {
            return tessel::native::writeOutput(path, reinterpret_cast<const unsigned char*>("new"), 3,
                                               reason);
        },
        GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WritesByKind,
    ::testing::Values(
        WriteCase{{"Regular", PathKind::REGULAR}, "", ""}, WriteCase{{"Missing", PathKind::MISSING}, "", ""},
        WriteCase{
            {"Folder", PathKind::FOLDER}, "a folder, not a regular file", "a folder, not a regular file"},
        WriteCase{{"Pipe", PathKind::PIPE}, "a pipe, not a regular file", "a pipe that nobody reads"},
        WriteCase{{"LinkToRegular", PathKind::LINK_TO_REGULAR}, "", ""},
        WriteCase{{"LinkToDevice", PathKind::LINK_TO_DEVICE}, "a device, not a regular file", ""}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.path.name); });

TEST(ReplaceFileTest, AnOutputIntoAPipeReachesItsReaderAndAFullDeviceFails)
{
    testing_support::TempDirectory temporary;
    const std::string pipe = temporary.path() + "/report.fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string reason;
    EXPECT_TRUE(
        tessel::native::writeOutput(pipe, reinterpret_cast<const unsigned char*>("report"), 6, &reason))
        << reason;
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof(got)), 6);
    EXPECT_STREQ(got, "report");
    ::close(reader);

    EXPECT_FALSE(
        tessel::native::writeOutput("/dev/full", reinterpret_cast<const unsigned char*>("x"), 1, &reason));
    EXPECT_EQ(reason, "No space left on device");
}

// A reader that goes away half-way fails the write; the process goes on.
TEST(ReplaceFileTest, AnOutputWhoseReaderLeavesFailsWithoutEndingTheProcess)
{
    testing_support::TempDirectory temporary;
    const std::string pipe = temporary.path() + "/report.fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // A writer of the test's own, so that reading waits for bytes instead of seeing the end.
    const int idle = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(idle, 0);
    ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
    // Far more than a pipe holds: the writer is still at it when the reader leaves.
    const std::vector<unsigned char> bytes(4 << 20, 'x');
    bool written = true;
    std::string reason;
    std::thread writer([&]
                       { written = tessel::native::writeOutput(pipe, bytes.data(), bytes.size(), &reason); });
    // The first byte read shows the writer has the pipe open.
    char first = 0;
    EXPECT_EQ(::read(reader, &first, 1), 1);
    ::close(reader);
    writer.join();
    ::close(idle);
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, "Broken pipe");
}
#endif
