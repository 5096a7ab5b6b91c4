// The Windows file services take UTF-8 paths and reach the file system through wide-character
// calls, so folders and files with names beyond the ANSI code page work.
#include "support/AudioBanks.h"
#include "support/TempDirectory.h"

#include "tessel/audio/BankReader.h"
#include "tessel/audio/BankWriter.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/NativeFiles.h"
#include "tessel/harness/ReplayScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tessel;

TEST(NativeFilesWin, NonAsciiFoldersAndFilesAreMadeWrittenAndRead)
{
    const testing_support::TempDirectory temporary;
    const std::string folder = temporary.path() + "\\Grimvale \xC3\x84\xC3\xB6 \xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_FALSE(native::isDirectory(folder));
    native::ensureDirectory(folder);
    native::ensureDirectory(folder); // an existing folder is fine
    ASSERT_TRUE(native::isDirectory(folder));

    const std::string file = folder + "\\s\xC3\xA4ve.dat";
    const unsigned char first[] = {1, 2, 3};
    const unsigned char second[] = {4, 5};
    ASSERT_TRUE(native::replaceFile(file, first, sizeof(first)));
    ASSERT_TRUE(native::replaceFile(file, second, sizeof(second))); // over an existing file
    EXPECT_TRUE(native::isRegularFile(file));
    EXPECT_FALSE(native::isRegularFile(folder));
    // Only the file itself: no temporary file stays behind, under any name.
    EXPECT_EQ(native::listFolder(folder), std::vector<std::string>{"s\xC3\xA4ve.dat"});

    std::string problem;
    std::FILE* opened = native::openRegularFile(file, problem);
    ASSERT_NE(opened, nullptr);
    unsigned char read[4] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof(read), opened), 2U);
    std::fclose(opened);
    EXPECT_EQ(read[0], 4);
    EXPECT_EQ(read[1], 5);
}

TEST(NativeFilesWin, DrivesRootsAndUncNamesAreAbsolute)
{
    for (const char* path : {"C:\\data", "c:/data", "\\data", "/data", "\\\\server\\share"})
        EXPECT_TRUE(native::isAbsolute(path)) << path;
    for (const char* path : {"data", "Resources\\font.fnt", "C:data", ""})
        EXPECT_FALSE(native::isAbsolute(path)) << path;
}

TEST(NativeFilesWin, FilesAreFoundBelowTheWorkingDirectoryWithBackslashes)
{
    EXPECT_STREQ(DIRECTORY_SEPARATOR, "\\");
    EXPECT_FALSE(native::workingDirectory().empty());
    EXPECT_FALSE(native::executableDirectory().empty());
    const testing_support::TempDirectory temporary;
    const std::string file = temporary.writeFile("found.json", "{}");
    FileSystem fileSystem;
    EXPECT_EQ(fileSystem.getPath(file), file); // absolute names stand as they are
    EXPECT_EQ(fileSystem.getPath("no such file.json"), "");
}

// Replays, reports, banks and the save folder: every file the game opens by a name it was given.
TEST(NativeFilesWin, ReplaysReportsBanksAndSaveFoldersTakeNonAsciiNames)
{
    const testing_support::TempDirectory temporary;
    const std::string folder = temporary.path() + "\\J\xC3\xBCrgen/Spiele\\\xE6\x97\xA5\xE6\x9C\xAC";
    FileSystem::createDirectories(folder);
    FileSystem::createDirectories(folder); // all there already
    ASSERT_TRUE(native::isDirectory(folder));

    const std::string report = folder + "\\r\xC3\xA9port.json";
    ASSERT_TRUE(writeWholeFile(report, "{\"frames\": 3}\n"));
    std::string text;
    ASSERT_TRUE(readWholeFile(report, text));
    EXPECT_EQ(text, "{\"frames\": 3}\n");

    const std::string replay = folder + "\\\xC3\xA9tape.replay";
    ASSERT_TRUE(writeWholeFile(replay, "3 key-down SPACE\n9 quit\n"));
    ReplayScript script;
    ASSERT_TRUE(script.load(replay)) << script.getError();
    EXPECT_EQ(script.getActions().size(), 2U);

    const std::string bank = folder + "\\M\xC3\xBCsik.bank";
    const auto bytes = audio::BankWriter::write(
        {testing_support::pcmEvent("{00000000-0000-0000-0000-000000000001}", {0.5F, -0.5F})});
    ASSERT_TRUE(writeWholeFile(bank, std::string(bytes.begin(), bytes.end())));
    std::vector<audio::EventData> events;
    EXPECT_EQ(audio::BankReader::readFile(bank, events), audio::OK);
    EXPECT_EQ(events.size(), 1U);
    EXPECT_EQ(audio::BankReader::readFile(folder + "\\n\xC3\xB6ne.bank", events), audio::ERR_FILE_NOT_FOUND);
}
