/*
 * Checks how `WorldList` reads the world list file into worlds of levels with medal times. A file
 * that cannot be used as a whole falls back to a single world made from the level list, with a
 * reason given. A single bad world or level is instead skipped, with a problem naming where it
 * sits. `levelList` supplies two level definitions for the fallback. `worldWith` and `listOf`
 * build the JSON, and `mentions` searches the problems for a piece of text. Lookups by world id,
 * next world and level file name, and the rule for which medal a time earns, are covered too.
 */
#include "level/WorldList.h"
#include "support/TemporaryFiles.h"
#include "support/TestPaths.h"
#include "tessel/core/FileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Grimvale;
using testing_support::TemporaryFolder;

namespace
{
// True when any message holds `text` anywhere, so expected texts may be just a part of a longer
// line.
bool mentions(const ProblemList& problems, const std::string& text)
{
    for (const auto& message : problems.getMessages())
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

// Two definitions, ids 1 and 2, are the source of the fallback world; the test on broken files
// expects them named "Level 1" and "Level 2" with no medals.
std::vector<std::shared_ptr<LevelDefinition>> levelList()
{
    return {std::make_shared<LevelDefinition>(1, "001.lvl", "a.png", "b.png"),
            std::make_shared<LevelDefinition>(2, "002.lvl", "a.png", "b.png")};
}

// The medal times run gold, silver, bronze: 10, 12.5 and 20 seconds.
const std::string GOOD_LEVEL = R"({"id": 1, "file": "001.lvl", "name": "First", "medals": [10, 12.5, 20]})";
const std::string SECOND_LEVEL =
    R"({"id": 2, "file": "002.lvl", "name": "Second", "medals": [10, 12.5, 20]})";

// `head` replaces the id and name, so cases can give a duplicate, missing or odd id or name. The
// place and music stay fixed, and "forest" is a known theme, so they raise no problem.
std::string worldWith(const std::string& levels, const std::string& head = R"("id": 1, "name": "Valley")")
{
    return "{" + head + R"(, "place": "forest-dusk", "music": "forest", "levels": [)" + levels + "]}";
}

std::string listOf(const std::string& worlds)
{
    return R"({"worlds": [)" + worlds + "]}";
}

// A file the reader cannot use at all: the worlds come from the level list, saying why.
struct BrokenFile
{
    const char* name;
    std::string contents;
    const char* why;
};

// "NotJson": offset 12 is the length of `{"worlds": [`, where the input ends. "TooLarge" is spaces
// one byte past `MAX_FILE_BYTES`, turned away by size. "OnlyBadWorlds" has three elements that are
// not objects, so all are skipped and nothing is left.
const BrokenFile BROKEN_FILES[] = {
    {"Empty", "", "world_list.json: the document is empty"},
    {"NotJson", "{\"worlds\": [", "world_list.json: invalid value at offset 12"},
    {"ArrayRoot", "[]", "the root must be an object with a \"worlds\" array"},
    {"WorldsNotAnArray", "{\"worlds\": {}}", "the root must be an object with a \"worlds\" array"},
    {"NoWorlds", "{\"worlds\": []}", "holds no world that can be played"},
    {"OnlyBadWorlds", listOf("3, \"world\", null"), "holds no world that can be played"},
    {"TooLarge", std::string(WorldList::MAX_FILE_BYTES + 1, ' '), "the most a world list may hold"},
    {"PastTheWorldCap",
     listOf(
         []
         {
             // One "1" plus `MAX_WORLDS` more gives `MAX_WORLDS + 1` elements, one past the cap.
             // Each element is a number, so the cap is hit by count, whatever the elements hold.
             std::string worlds = "1";
             for (std::size_t i = 0; i < WorldList::MAX_WORLDS; ++i)
                 worlds += ", 1";
             return worlds;
         }()),
     "more than the 100 it may hold"},
};

class WorldListBrokenFile : public testing::TestWithParam<BrokenFile>
{
};

// One bad world or level among good ones: it alone is skipped, with the line naming it.
struct BadEntry
{
    const char* name;
    std::string worlds;
    // How many worlds remain once the bad entry is skipped.
    std::size_t worldsKept;
    std::size_t levelsKept; // of the first world kept
    const char* problem;
};

// Level ids must be unique across all worlds. In "LevelIdOfAnotherWorld", the second world keeps
// only id 2, so two worlds remain, while `levelsKept` counts the first world's one level. That
// case's text shows the full location form of a message. An unknown music theme is reported but
// keeps its world, and its expected text stops part way since only a part must match.
const BadEntry BAD_ENTRIES[] = {
    {"WorldNotAnObject", worldWith(GOOD_LEVEL) + ", 7", 1, 1,
     "\"worlds\" element 1: is not an object; world skipped"},
    {"WorldWithoutName", worldWith(GOOD_LEVEL) + ", " + worldWith(SECOND_LEVEL, R"("id": 2)"), 1, 1,
     "\"worlds\" element 1: \"name\" is missing; world skipped"},
    {"WorldIdNotANumber", worldWith(GOOD_LEVEL) + ", " + worldWith(SECOND_LEVEL, R"("id": "2", "name": "B")"),
     1, 1, "\"id\" is not an integer; world skipped"},
    {"WorldIdZero", worldWith(GOOD_LEVEL) + ", " + worldWith(SECOND_LEVEL, R"("id": 0, "name": "B")"), 1, 1,
     "\"id\" must be 1 or more; world skipped"},
    {"WorldIdTwice", worldWith(GOOD_LEVEL) + ", " + worldWith(SECOND_LEVEL, R"("id": 1, "name": "B")"), 1, 1,
     "\"id\" 1 is already a world's; world skipped"},
    {"WorldNameEmpty", worldWith(GOOD_LEVEL) + ", " + worldWith(SECOND_LEVEL, R"("id": 2, "name": "")"), 1, 1,
     "\"name\" must hold 1 to 200 bytes; world skipped"},
    {"WorldWithoutLevels",
     worldWith(GOOD_LEVEL) + R"(, {"id": 2, "name": "B", "place": "p", "music": "forest"})", 1, 1,
     "\"levels\" is missing or not an array; world skipped"},
    {"WorldWithNoGoodLevel", worldWith(GOOD_LEVEL) + ", " + worldWith("1, 2", R"("id": 2, "name": "B")"), 1,
     1, "\"worlds\" element 1: no level that can be played; world skipped"},
    {"LevelNotAnObject", worldWith(GOOD_LEVEL + ", \"level\""), 1, 1,
     "\"levels\" element 1: is not an object; level skipped"},
    {"LevelWithoutFile", worldWith(GOOD_LEVEL + R"(, {"id": 2, "name": "B", "medals": [1, 2, 3]})"), 1, 1,
     "\"file\" is missing; level skipped"},
    {"LevelFileOutsideTheFolders",
     worldWith(GOOD_LEVEL + R"(, {"id": 2, "file": "../x.lvl", "name": "B", "medals": [1, 2, 3]})"), 1, 1,
     "\"file\" names no file in the resource folders; level skipped"},
    {"LevelWithoutName", worldWith(GOOD_LEVEL + R"(, {"id": 2, "file": "002.lvl", "medals": [1, 2, 3]})"), 1,
     1, "\"name\" is missing; level skipped"},
    {"LevelIdNegative",
     worldWith(GOOD_LEVEL + R"(, {"id": -2, "file": "002.lvl", "name": "B", "medals": [1, 2, 3]})"), 1, 1,
     "\"id\" must be 1 or more; level skipped"},
    {"LevelIdTwice", worldWith(GOOD_LEVEL + ", " + GOOD_LEVEL), 1, 1,
     "\"id\" 1 is already a level's; level skipped"},
    {"LevelIdOfAnotherWorld",
     worldWith(GOOD_LEVEL) + ", " + worldWith(GOOD_LEVEL + ", " + SECOND_LEVEL, R"("id": 2, "name": "B")"), 2,
     1, "\"worlds\" element 1, \"levels\" element 0: \"id\" 1 is already a level's; level skipped"},
    {"MedalsMissing", worldWith(GOOD_LEVEL + R"(, {"id": 2, "file": "002.lvl", "name": "B"})"), 1, 1,
     "\"medals\" is missing or not an array; level skipped"},
    {"MedalsTwo", worldWith(GOOD_LEVEL + R"(, {"id": 2, "file": "002.lvl", "name": "B", "medals": [1, 2]})"),
     1, 1, "\"medals\" must hold three times (gold, silver, bronze); level skipped"},
    {"MedalsNotNumbers",
     worldWith(GOOD_LEVEL + R"(, {"id": 2, "file": "002.lvl", "name": "B", "medals": [1, "2", 3]})"), 1, 1,
     "\"medals\" must hold times in seconds above 0; level skipped"},
    {"MedalsZero",
     worldWith(GOOD_LEVEL + R"(, {"id": 2, "file": "002.lvl", "name": "B", "medals": [0, 2, 3]})"), 1, 1,
     "\"medals\" must hold times in seconds above 0; level skipped"},
    {"MedalsOutOfOrder",
     worldWith(GOOD_LEVEL + R"(, {"id": 2, "file": "002.lvl", "name": "B", "medals": [3, 2, 1]})"), 1, 1,
     "\"medals\" must run from gold, the fastest, to bronze; level skipped"},
    {"UnknownMusicKeepsTheWorld",
     R"({"id": 1, "name": "Valley", "place": "p", "music": "polka", "levels": [)" + GOOD_LEVEL + "]}", 1, 1,
     "\"music\" names no theme (\"polka\""},
};

class WorldListBadEntry : public testing::TestWithParam<BadEntry>
{
};
} // namespace

// Worlds and levels keep the file's order, not id order: the first world lists level 2 before
// level 1. Level 201, not in the level list, is still read.
TEST(WorldListTest, ReadsWorldsAndLevelsInFileOrder)
{
    const TemporaryFolder folder;
    const std::string path = folder.write(
        "world_list.json",
        listOf(worldWith(SECOND_LEVEL + ", " + GOOD_LEVEL) + ", " +
               worldWith(R"({"id": 201, "file": "201.lvl", "name": "Updraft", "medals": [30, 40, 50.5]})",
                         R"("id": 2, "name": "Peaks")")));
    const WorldList list(path, levelList());
    EXPECT_TRUE(list.getProblems().isEmpty());
    EXPECT_TRUE(list.getFallbackReason().empty());
    ASSERT_EQ(list.getWorlds().size(), 2U);
    const World& first = list.getWorlds()[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.name, "Valley");
    EXPECT_EQ(first.place, "forest-dusk");
    EXPECT_EQ(first.music, "forest");
    ASSERT_EQ(first.levels.size(), 2U);
    EXPECT_EQ(first.levels[0].id, 2);
    EXPECT_EQ(first.levels[1].fileName, "001.lvl");
    EXPECT_EQ(first.levels[1].name, "First");
    ASSERT_TRUE(first.levels[1].medals);
    EXPECT_DOUBLE_EQ(first.levels[1].medals->silver, 12.5);
    EXPECT_EQ(list.findWorld(2)->levels[0].id, 201);
    EXPECT_DOUBLE_EQ(list.findWorld(2)->levels[0].medals->bronze, 50.5);
    // `worldAfter` gives the next world in file order and null after the last one; `findWorld`
    // gives null for an unknown id.
    EXPECT_EQ(list.worldAfter(1), list.findWorld(2));
    EXPECT_EQ(list.worldAfter(2), nullptr);
    EXPECT_EQ(list.findWorld(3), nullptr);
}

// A time earns the best medal whose limit it does not exceed. With limits 10, 12.5 and 20: 10.0 is
// gold, 10.01 silver, 19.9 bronze and 20.5 none.
TEST(WorldListTest, TheMedalRuleGivesTheBestMedalATimeReaches)
{
    const MedalTimes medals{10.0, 12.5, 20.0};
    const struct
    {
        double time;
        Medal medal;
    } cases[] = {{5.0, Medal::GOLD},    {10.0, Medal::GOLD},   {10.01, Medal::SILVER},
                 {12.5, Medal::SILVER}, {19.9, Medal::BRONZE}, {20.5, Medal::NONE}};
    for (const auto& c : cases)
        EXPECT_EQ(medals.medalFor(c.time), c.medal) << c.time;
}

TEST(WorldListTest, TheShippedListHoldsTheSevenLevelsAsWorldOne)
{
    // Builds the path to the shipped world list two folders above the test data, under
    // "Resources".
    const WorldList list(testing_support::testDataFolder() + tessel::DIRECTORY_SEPARATOR + ".." +
                             tessel::DIRECTORY_SEPARATOR + ".." + tessel::DIRECTORY_SEPARATOR + "Resources" +
                             tessel::DIRECTORY_SEPARATOR + WORLD_LIST_FILE,
                         levelList());
    EXPECT_TRUE(list.getProblems().isEmpty());
    ASSERT_FALSE(list.getWorlds().empty());
    const World& first = list.getWorlds().front();
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.place, "forest-dusk");
    EXPECT_EQ(first.music, "forest");
    ASSERT_EQ(first.levels.size(), 7U);
    for (std::size_t i = 0; i < first.levels.size(); ++i)
    {
        EXPECT_EQ(first.levels[i].id, static_cast<int32_t>(i + 1));
        EXPECT_EQ(first.levels[i].fileName, "00" + std::to_string(i + 1) + ".lvl");
        EXPECT_FALSE(first.levels[i].name.empty());
        ASSERT_TRUE(first.levels[i].medals);
        EXPECT_GT(first.levels[i].medals->gold, 0.0);
    }
}

// Whatever the fault, the reason must name it, and the problems must say the worlds come from the
// level list. The single world, id 1, then holds both listed levels under default names and with
// no medals.
TEST_P(WorldListBrokenFile, GivesWorldOneFromTheLevelListAndSaysWhy)
{
    const TemporaryFolder folder;
    const WorldList list(folder.write("world_list.json", GetParam().contents), levelList());
    EXPECT_NE(list.getFallbackReason().find(GetParam().why), std::string::npos) << list.getFallbackReason();
    EXPECT_TRUE(mentions(list.getProblems(), "The worlds are made from the level list"));
    ASSERT_EQ(list.getWorlds().size(), 1U);
    const World& world = list.getWorlds().front();
    EXPECT_EQ(world.id, 1);
    ASSERT_EQ(world.levels.size(), 2U);
    EXPECT_EQ(world.levels[1].id, 2);
    EXPECT_EQ(world.levels[1].fileName, "002.lvl");
    EXPECT_EQ(world.levels[1].name, "Level 2");
    EXPECT_FALSE(world.levels[1].medals);
}

INSTANTIATE_TEST_SUITE_P(Files, WorldListBrokenFile, testing::ValuesIn(BROKEN_FILES),
                         [](const testing::TestParamInfo<BrokenFile>& info)
                         { return std::string(info.param.name); });

TEST(WorldListTest, AMissingFileGivesWorldOneAndWithoutALevelListNoWorld)
{
    const TemporaryFolder folder;
    // A file that does not exist fails to open, which is a whole-file fault, so the fallback
    // applies.
    const std::string missing = folder.getPath().string() + tessel::DIRECTORY_SEPARATOR + "missing.json";
    const WorldList fromLevels(missing, levelList());
    EXPECT_NE(fromLevels.getFallbackReason().find("Failed to open"), std::string::npos)
        << fromLevels.getFallbackReason();
    EXPECT_EQ(fromLevels.getWorlds().size(), 1U);

    // With an empty level list, the fallback has nothing to build from: no world at all, though a
    // reason is still given.
    const WorldList nothing(missing, {});
    EXPECT_TRUE(nothing.getWorlds().empty());
    EXPECT_FALSE(nothing.getFallbackReason().empty());
}

TEST_P(WorldListBadEntry, SkipsOnlyTheBadEntryAndSaysWhere)
{
    const TemporaryFolder folder;
    // The bad entry is wrapped in a valid list, so only per-entry skipping can happen and no
    // fallback reason is set.
    const WorldList list(folder.write("world_list.json", listOf(GetParam().worlds)), levelList());
    EXPECT_TRUE(list.getFallbackReason().empty()) << list.getFallbackReason();
    ASSERT_EQ(list.getWorlds().size(), GetParam().worldsKept);
    EXPECT_EQ(list.getWorlds().front().levels.size(), GetParam().levelsKept);
    // On failure, shows the first problem found, or "no problem", to show what was reported
    // instead.
    EXPECT_TRUE(mentions(list.getProblems(), GetParam().problem))
        << (list.getProblems().isEmpty() ? std::string("no problem")
                                         : list.getProblems().getMessages().front());
}

INSTANTIATE_TEST_SUITE_P(Entries, WorldListBadEntry, testing::ValuesIn(BAD_ENTRIES),
                         [](const testing::TestParamInfo<BadEntry>& info)
                         { return std::string(info.param.name); });

// A level beyond the level list plays its world's music: the world is found by the level's file.
TEST(WorldListTest, TheWorldOfALevelIsFoundByItsFileName)
{
    const TemporaryFolder folder;
    // World 2 holds levels 201 and 202, neither of which is in the level list, so a match can come
    // only from the world list's "file" names.
    const WorldList list(
        folder.write("world_list.json",
                     R"({"worlds": [{"id": 1, "name": "One", "place": "forest-dusk", "music": "forest", "levels": [)"
                     R"({"id": 1, "file": "001.lvl", "name": "A", "medals": [10, 12, 15]}]},)"
                     R"({"id": 2, "name": "Two", "place": "peaks-dawn", "music": "peaks", "levels": [)"
                     R"({"id": 201, "file": "201.lvl", "name": "B", "medals": [10, 12, 15]},)"
                     R"({"id": 202, "file": "202.lvl", "name": "C", "medals": [10, 12, 15]}]}]})"),
        levelList());
    const struct
    {
        std::string levelFile;
        int32_t world; // 0: none
    } cases[] = {
        {"202.lvl", 2},
        {"001.lvl", 1},
        {std::string(tessel::DIRECTORY_SEPARATOR) + "some" + tessel::DIRECTORY_SEPARATOR + "201.lvl", 2},
        {"flow.lvl", 0},
    };
    for (const auto& c : cases)
    {
        const World* world = list.findWorldOfFile(c.levelFile);
        EXPECT_EQ(world ? world->id : 0, c.world) << c.levelFile;
    }
    // The world found by file carries that world's music, here "peaks".
    EXPECT_EQ(list.findWorldOfFile("201.lvl")->music, "peaks");
}
