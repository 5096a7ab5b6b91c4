/*
 * Checks WorldMusic::forFile, which reads a JSON world list from a file path and returns the music
 * name of the world whose levels include a given level file, recording any problems in a
 * ProblemList. Each MusicCase writes its list text into a fresh temporary folder, runs the lookup,
 * and compares both the returned music and whether a problem was recorded. A separate test covers
 * a list file that does not exist.
 */
#include "level/WorldMusic.h"
#include "support/TempDirectory.h"
#include "tessel/core/FileSystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using Grimvale::ProblemList;
using Grimvale::WorldMusic;

namespace
{
// Two worlds shared by several cases: the first holds 001.lvl with music "forest", the second
// holds 201.lvl and 202.lvl with music "wind".
const char* const TWO_WORLDS =
    R"({"worlds": [{"id": 1, "name": "One", "place": "forest-dusk", "music": "forest", "levels": [)"
    R"({"id": 1, "file": "001.lvl", "name": "A", "medals": [10, 12, 15]}]},)"
    R"({"id": 2, "name": "Two", "place": "peaks-dawn", "music": "wind", "levels": [)"
    R"({"id": 201, "file": "201.lvl", "name": "B", "medals": [10, 12, 15]},)"
    R"({"id": 202, "file": "202.lvl", "name": "C", "medals": [10, 12, 15]}]}]})";

struct MusicCase
{
    const char* name;
    const char* list;      // the world list's text
    const char* levelFile; // as a game names the level
    const char* music;     // what the lookup gives
    bool problem;          // whether it reports one
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const MusicCase& c)
{
    return out << c.name;
}

class WorldMusicTest : public testing::TestWithParam<MusicCase>
{
};

TEST_P(WorldMusicTest, TheWorldHoldingTheLevelNamesItsMusic)
{
    const MusicCase& c = GetParam();
    testing_support::TempDirectory folder;
    // Each case gets its own folder, so one case's list can never be read by another.
    const std::string path = folder.writeFile("world_list.json", c.list);
    ProblemList problems;
    EXPECT_EQ(c.music, WorldMusic::forFile(path, c.levelFile, problems));
    EXPECT_EQ(c.problem, !problems.isEmpty());
}

// The cases set the rules: a level in no world gives "" with no problem, while a world with no
// music or with music that is not a string gives "" and a problem. "/some/folder/201.lvl" matches
// by file name alone. Worlds and levels that are not objects, and files that are not strings, are
// skipped without a problem.
const MusicCase MUSIC_CASES[] = {
    {"SecondWorld", TWO_WORLDS, "202.lvl", "wind", false},
    {"FirstWorld", TWO_WORLDS, "001.lvl", "forest", false},
    {"AFullPathIsItsFileName", TWO_WORLDS, "/some/folder/201.lvl", "wind", false},
    {"ALevelOfNoWorld", TWO_WORLDS, "flow.lvl", "", false},
    {"AWorldWithoutMusic", R"({"worlds": [{"id": 2, "levels": [{"id": 201, "file": "201.lvl"}]}]})", "201.lvl", "",
     true},
    {"MusicThatIsNoName", R"({"worlds": [{"music": 7, "levels": [{"file": "201.lvl"}]}]})", "201.lvl", "", true},
    {"NoWorldsArray", R"({"levels": []})", "201.lvl", "", true},
    {"NotJson", "{\"worlds\": [", "201.lvl", "", true},
    {"OddEntriesAreSkipped", R"({"worlds": [3, {"levels": [1, {"file": 2}, {"file": "201.lvl"}], "music": "wind"}]})",
     "201.lvl", "wind", false},
};

// The generator uses each case's name as the test name, so the names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Lists, WorldMusicTest, testing::ValuesIn(MUSIC_CASES),
                         [](const testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

TEST(WorldMusicFileTest, AMissingListIsAProblemAndNoMusic)
{
    testing_support::TempDirectory folder;
    ProblemList problems;
    // The folder exists but holds no file, so this path names a missing list.
    EXPECT_EQ("", WorldMusic::forFile(folder.path() + tessel::DIRECTORY_SEPARATOR + "world_list.json", "201.lvl", problems));
    EXPECT_FALSE(problems.isEmpty());
}
} // namespace
