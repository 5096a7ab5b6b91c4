/*
 * Checks how the levels folder judges each entry and lists the level files. A table of
 * `EntryCase`s each builds one entry named "entry.lvl" in a fresh temporary folder. The
 * parameterised test then compares three verdicts: `check` on the path, the quick verdict `list`
 * gives from the file's kind and size, and the verdict `checkContents` fills in by reading the
 * file once. Two plain tests cover which names are listed, their order, the cap on how many are
 * listed, and titles taken from paths.
 */
#include "level/LevelFolder.h"
#include "support/TempDirectory.h"
#include "support/TestPaths.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using Grimvale::LevelFolder;
using testing_support::TempDirectory;

namespace
{
// Reads the shared flow fixture as raw bytes, so the "ALevel" case writes a real level exactly as
// stored.
std::string flowLevel()
{
    std::ifstream file(testing_support::testDataFolder() + "/scenes/flow.lvl", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One entry of a levels folder, made by `make` in the folder under the name "entry.lvl".
struct EntryCase
{
    const char* name;
    // Builds the entry at the given path; it may write a file, make a folder or make a pipe.
    void (*make)(const std::string& path);
    const char* problem; // "" when it can be played
    bool readLater;      // whether the problem shows only once the file is read
};

// Lets googletest print a case by its name rather than as raw struct bytes in failure messages.
std::ostream& operator<<(std::ostream& out, const EntryCase& entry)
{
    return out << entry.name;
}

// The stream is a temporary, so it is flushed and closed by the end of the statement, before any
// check reads the file; binary mode keeps the text byte for byte.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class LevelFolderCheck : public testing::TestWithParam<EntryCase>
{
};

// For a `readLater` case, `list` leaves the entry unchecked with an empty problem, the first
// `checkContents` reads it and returns true, and the second returns false. For other cases, `list`
// already settles it and both calls return false.
TEST_P(LevelFolderCheck, SaysWhyAnEntryCannotBePlayedWithoutWaitingOnIt)
{
    const TempDirectory folder;
    const std::string path = folder.path() + tessel::DIRECTORY_SEPARATOR + "entry.lvl";
    GetParam().make(path);
    // `problem` is a C string, so a playable entry must give exactly the empty string.
    EXPECT_EQ(LevelFolder::check(path), GetParam().problem);
    auto entries = LevelFolder::list(folder.path());
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].fileName, "entry.lvl");
    // The title is the file name without its ".lvl" extension.
    EXPECT_EQ(entries[0].title, "entry");
    EXPECT_EQ(entries[0].path, path);
    // Listing looks at the kind and size alone; what the file holds is read when it is checked.
    const bool readLater = GetParam().readLater;
    EXPECT_EQ(entries[0].checked, !readLater);
    EXPECT_EQ(entries[0].problem, readLater ? "" : GetParam().problem);
    EXPECT_EQ(LevelFolder::checkContents(entries[0]), readLater);
    EXPECT_EQ(entries[0].problem, GetParam().problem);
    // A second call must not read the file again; it reports that nothing new was read.
    EXPECT_FALSE(LevelFolder::checkContents(entries[0])) << "read once";
}

// The name generator makes each case's test name its `name`, such as
// `Table/LevelFolderCheck.CutShort/...`.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFolderCheck,
    testing::Values(
        EntryCase{"ALevel", [](const std::string& path) { writeText(path, flowLevel()); }, "", true},
        EntryCase{"AnEmptyObject", [](const std::string& path) { writeText(path, "{}"); }, "", true},
        EntryCase{"CutShort", [](const std::string& path) { writeText(path, R"({"leftBound": )"); },
                  "not JSON: invalid value at offset 14", true},
        EntryCase{"Empty", [](const std::string& path) { writeText(path, ""); },
                  "not JSON: the document is empty at offset 0", true},
        EntryCase{"AList", [](const std::string& path) { writeText(path, "[1, 2]"); },
                  "not a level: the root is not a JSON object", true},
        // Sparse: the size is there without the bytes, and nothing of it is read.
        EntryCase{"Huge",
                  [](const std::string& path)
                  {
                      // One byte written, then grown to one past the limit, so only the size can
                      // reject it; that is why this case is not `readLater`.
                      writeText(path, "{");
                      std::filesystem::resize_file(path, tessel::MAX_DATA_FILE_BYTES + 1);
                  },
                  "too large: more than 16,777,216 bytes", false},
        EntryCase{"AFolder", [](const std::string& path) { std::filesystem::create_directory(path); },
                  "a folder, not a level file", false}
#ifndef _WIN32
        ,
        // Opened for reading, a pipe without a writer would wait for one for good.
        EntryCase{"APipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                  "not a regular file (a device or a pipe)", false}
#endif
        ),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });
} // namespace

// Only names ending in ".lvl", in any case, are kept: "notes.txt", "lvl", ".lvl" and "x.lvl.bak"
// are dropped. The order is by number within names, so "a2" comes before "a10", and it ignores
// case, so "Cliffs" comes after "b" even though 'C' sorts before 'b' in plain byte order.
TEST(LevelFolderTest, ListsTheLevelFilesByNameAndNothingElse)
{
    const TempDirectory folder;
    for (const char* name :
         {"b.lvl", "a10.lvl", "a2.lvl", "Cliffs.LVL", "notes.txt", "lvl", ".lvl", "x.lvl.bak"})
        writeText(folder.path() + "/" + name, "{}");
    std::vector<std::string> titles;
    for (const auto& entry : LevelFolder::list(folder.path()))
        titles.push_back(entry.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"a2", "a10", "b", "Cliffs"}));

    // A missing folder lists nothing rather than failing, and a missing file is reported as "not
    // found".
    EXPECT_TRUE(LevelFolder::list(folder.path() + "/no-such-folder").empty());
    EXPECT_EQ(LevelFolder::check(folder.path() + "/gone.lvl"), "not found");
    EXPECT_EQ(LevelFolder::titleOf("/home/me/levels/tower.lvl"), "tower");
    // `titleOf` strips a Windows-style folder and an upper-case extension as well.
    EXPECT_EQ(LevelFolder::titleOf("C:\\levels\\Tower.LVL"), "Tower");
}

// Writes `MAX_ENTRIES + 1` files named by number from "0". Since names sort by number, the last
// one, numbered `MAX_ENTRIES`, is the one left out, and the list ends at "999".
TEST(LevelFolderTest, AFolderOfMoreLevelsThanTheListHoldsListsTheFirstAndSaysSo)
{
    const TempDirectory folder;
    for (std::size_t i = 0; i <= LevelFolder::MAX_ENTRIES; ++i)
        writeText(folder.path() + "/" + std::to_string(i) + ".lvl", "{}");
    // The notice that the cap was hit goes to stderr, so stderr is captured around `list` alone.
    testing::internal::CaptureStderr();
    const auto entries = LevelFolder::list(folder.path());
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(entries.size(), LevelFolder::MAX_ENTRIES);
    EXPECT_EQ(entries.front().title, "0");
    EXPECT_EQ(entries.back().title, "999");
    EXPECT_NE(log.find("holds 1,001 level files; only the first 1,000 are listed"), std::string::npos) << log;
}
