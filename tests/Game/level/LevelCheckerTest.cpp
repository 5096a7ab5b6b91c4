/*
 * Tests LevelChecker, which takes a LevelFile already read from disk and returns the level's
 * problems as a vector of strings, empty when nothing is wrong. Each checker is built over
 * Definitions loaded in SetUp from the shared fixture folder, so enemy and object definition ids
 * in a level are looked up in that folder's definitions.json. The expected lists show three kinds
 * of message: read failures passed through, per-element problems prefixed by file, array and
 * index, and whole-level problems such as missing spawn or finish points or bounds that enclose
 * nothing.
 */
#include "level/LevelChecker.h"
#include "support/TemporaryFiles.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Grimvale;

namespace
{
// Ends with a slash so that file names can be appended directly.
const std::string LEVELS = testing_support::testDataFolder() + "/levels/";

class LevelCheckerTest : public ::testing::Test
{
protected:
    // Reloaded before every test; a checker over it is what reports an id such as enemy definition
    // 99 as unknown.
    void SetUp() override { definitions.load(LEVELS + "definitions.json"); }

    Definitions definitions;
};
} // namespace

TEST_F(LevelCheckerTest, TheFullFixtureIsClean)
{
    EXPECT_EQ(LevelChecker(definitions).check(LevelFile::read(LEVELS + "full.lvl")),
              std::vector<std::string>{});
}

TEST_F(LevelCheckerTest, FindsEveryKindOfProblem)
{
    const std::string file = LEVELS + "broken/problems.lvl";
    // EXPECT_EQ on vectors compares element by element, so this order is the order check must
    // return. The two "objects" id messages work together: element 2 repeats id 8 and loses to
    // element 1, which stays the connection target, while element 1's own connectedEntityId 4
    // points nowhere and is reported separately.
    const std::vector<std::string> expected = {
        file + ", \"checkPoints\" element 0: \"positionY\" is not a number; element skipped",
        file + ", \"enemies\" element 0: enemy definition 99 does not exist",
        file + ", \"objects\" element 2: id 8 is already taken by \"objects\" element 1, which stays the "
               "connection target",
        file + ", \"objects\" element 1: \"connectedEntityId\" 4 names no entity",
        file + ", \"spawnPoints\" element 0: position (2000, 10) lies outside the bounds",
        file + ": the level has no finish point",
    };
    EXPECT_EQ(LevelChecker(definitions).check(LevelFile::read(file)), expected);
}

TEST_F(LevelCheckerTest, FilesThatCannotBeReadAreProblems)
{
    // The only expected line is the open failure, so the checker adds no spawn, finish or bounds
    // complaints when the read failed.
    const auto problems = LevelChecker(definitions).check(LevelFile::read("no-such-level.lvl"));
    EXPECT_EQ(problems, std::vector<std::string>{"Failed to open no-such-level.lvl"});
}

TEST_F(LevelCheckerTest, ALevelWithoutASpawnPointIsAProblem)
{
    const testing_support::TemporaryFolder folder;
    const auto path = folder.write("nowhere.lvl", R"({"rightBound": 10, "topBound": 10, "spawnPoints": [],
        "finishPoints": [{"positionX": 5, "positionY": 5}], "wayPoints": [], "objects": []})");
    EXPECT_EQ(LevelChecker(definitions).check(LevelFile::read(path)),
              std::vector<std::string>{path + ": the level has no spawn point; it is not loaded"});
}

TEST_F(LevelCheckerTest, ChecksPlacementsAgainstTheBounds)
{
    const testing_support::TemporaryFolder folder;
    const std::string finish = R"("finishPoints": [{"positionX": 5, "positionY": 5}], "wayPoints": [])";
    const std::string object = R"({"objectDefinitionId": 1, "positionX": -1, "positionY": 5, "rotation": 0,
        "scaleX": 1, "scaleY": 1, "flipX": false, "flipY": false, "zOrder": 0})";
    const LevelChecker checker(definitions);

    // With no bound keys at all, the single expected line is that the bounds enclose nothing; the
    // spawn and finish points at (5, 5) get no complaint of their own.
    const auto unboundedPath =
        folder.write("unbounded.lvl", "{\"spawnPoints\": [{\"positionX\": 5, \"positionY\": 5}], " + finish +
                                          ", \"objects\": []}");
    EXPECT_EQ(checker.check(LevelFile::read(unboundedPath)),
              std::vector<std::string>{unboundedPath + ": the bounds enclose nothing"});

    // Right and top bounds of 10 with no left or bottom key: the object at x = -1 is reported as
    // outside, while the points at (5, 5) are not.
    const auto outsidePath = folder.write(
        "outside.lvl",
        R"({"rightBound": 10, "topBound": 10, "spawnPoints": [{"positionX": 5, "positionY": 5}], )" + finish +
            ", \"objects\": [" + object + "]}");
    EXPECT_EQ(checker.check(LevelFile::read(outsidePath)),
              std::vector<std::string>{outsidePath +
                                       ", \"objects\" element 0: position (-1, 5) lies outside the bounds"});
}
