/*
 * Checks the layout checker, which looks at where a level's pieces sit: a finish buried in a
 * solid, a finish with no ground within a jump, physics bodies that overlap, and bodies wider than
 * tall that shove a runner aside. Each `LayoutCase` is turned into a level file by the `solid`,
 * `finish` and `joined` helpers. The level is read with `LevelFile::read` and checked against
 * definitions loaded in `SetUp` from a fixture. The problems and warnings must equal the case's
 * lines, each with the file path put in front. Further tests tie the checker's sizes to the game's
 * own, and require the shipped levels to give no findings.
 */
#include "level/LevelLayoutChecker.h"
#include "entities/Marker.h"
#include "entities/Player.h"
#include "physics/Physics.h"
#include "support/TemporaryFiles.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Grimvale;

namespace
{
const std::string LEVELS = testing_support::testDataFolder() + "/levels/";

// The layout fixture's definitions, sizes in pixels.
constexpr int32_t ROCK = 1;   // 80 x 80
// Positions are body centres, so a slab at x 600 spans 440 to 760.
constexpr int32_t SLAB = 2;   // 320 x 80
constexpr int32_t WALL = 3;   // 80 x 320
constexpr int32_t SPIKES = 4; // 72 x 32, a hazard
constexpr int32_t BLOCK = 5;  // 320 x 320

// Builds one placed object at scale 1 and rotation 0, so its body is exactly the definition's
// pixel size. `std::to_string` writes floats with six decimals, which JSON reads as the same
// number. With `physics` false, the object is ignored both as ground and in overlap checks, as the
// cases show.
std::string solid(int32_t definition, float x, float y, bool physics = true)
{
    return R"({"objectDefinitionId": )" + std::to_string(definition) + R"(, "positionX": )" +
           std::to_string(x) + R"(, "positionY": )" + std::to_string(y) +
           R"(, "rotation": 0, "scaleX": 1, "scaleY": 1, "flipX": false,
              "flipY": false, "zOrder": 0, "physicsEnabled": )" +
           (physics ? "true" : "false") + "}";
}

// A finish point carries only its position.
std::string finish(float x, float y)
{
    return R"({"positionX": )" + std::to_string(x) + R"(, "positionY": )" + std::to_string(y) + "}";
}

struct LayoutCase
{
    const char* name;
    std::string spawnPoints;
    std::vector<std::string> finishPoints;
    std::vector<std::string> objects;
    std::vector<std::string> problems; // after "FILE" and ", " or ": "
    std::vector<std::string> warnings;
};

// Joins the parts with ", " and no leading separator; an empty list gives "", making an empty JSON
// array.
std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// One spawn point, so the level checker accepts the level and the layout checks run.
const std::string SPAWN = R"([{"positionX": 0, "positionY": 500}])";
// A block whose top (160) holds the runner under the finish at (0, 300).
const std::string GROUND = solid(BLOCK, 0.0F, 0.0F);
// Starts with ", " because each finding is the file path followed by its text.
const std::string NO_GROUND =
    ", \"finishPoints\" element 0: no ground within a jump of the finish; a runner may never reach it";

// Overlap example: GROUND spans x -160 to 160, and a rock at 150 spans 110 to 190, so the overlap
// is 160 - 110 = 50 wide and the rock's full 80 tall. The rock at 400 (360 to 440) touches
// nothing. In "TouchingSolids", the rock at 200 spans 160 to 240 and only touches the block. The
// rock at 279 spans 239 to 319, which overlaps it by one pixel, and that is still not reported.
// The jump cases bracket the reach: a finish at height 900 passes and 1000 fails, and sideways 850
// passes and 900 fails. "ARefusedLevel..." has no spawn point and yields nothing, despite an
// unreachable finish and a slab. SPIKES is wider than tall yet not flagged, being a hazard.
const std::vector<LayoutCase> CASES = {
    {"ClearLevel", SPAWN, {finish(0, 300)}, {GROUND}, {}, {}},
    {"ARefusedLevelIsLeftToTheLevelChecker", "[]", {finish(0, 1000)}, {GROUND, solid(SLAB, 600, 0)}, {}, {}},
    {"FinishInsideASolid",
     SPAWN,
     {finish(0, 0)},
     {GROUND},
     {", \"finishPoints\" element 0: the finish lies inside the body of \"objects\" element 0, where no "
      "runner "
      "can touch it"},
     {}},
    {"FinishAboveEveryJump", SPAWN, {finish(0, 1000)}, {GROUND}, {}, {NO_GROUND}},
    {"FinishJustWithinAJump", SPAWN, {finish(0, 900)}, {GROUND}, {}, {}},
    {"FinishBelowTheGround", SPAWN, {finish(0, -200)}, {solid(BLOCK, 0, 400)}, {}, {NO_GROUND}},
    {"FinishBeyondAJumpAside", SPAWN, {finish(900, 300)}, {GROUND}, {}, {NO_GROUND}},
    {"FinishWithinAJumpAside", SPAWN, {finish(850, 300)}, {GROUND}, {}, {}},
    {"GroundWithoutPhysicsHoldsNothing",
     SPAWN,
     {finish(0, 300)},
     {solid(BLOCK, 0, 0, false)},
     {},
     {NO_GROUND}},
    {"OverlappingSolids",
     SPAWN,
     {finish(0, 300)},
     {GROUND, solid(ROCK, 400, 0), solid(ROCK, 150, 0)},
     {},
     {", \"objects\" element 2: its body overlaps that of \"objects\" element 0 by 50 x 80 pixels"}},
    {"TouchingSolids", SPAWN, {finish(0, 300)}, {GROUND, solid(ROCK, 200, 0), solid(ROCK, 279, 0)}, {}, {}},
    {"ASolidWithoutPhysicsOverlapsNothing",
     SPAWN,
     {finish(0, 300)},
     {GROUND, solid(BLOCK, 0, 0, false)},
     {},
     {}},
    {"ASlab",
     SPAWN,
     {finish(0, 300)},
     {GROUND, solid(SLAB, 600, 0)},
     {},
     {", \"objects\" element 1: its body is 320 x 80 pixels, wider than tall: a runner near its ends is "
      "pushed "
      "sideways off it (build floors of square pieces)"}},
    {"AWallAndSpikesAreNoSlabs",
     SPAWN,
     {finish(0, 300)},
     {GROUND, solid(WALL, 600, 0), solid(SPIKES, 900, 0)},
     {},
     {}},
};

class LevelLayoutCheckerTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // Each test loads a fresh set of the fixture's definitions before it runs.
    void SetUp() override { definitions.load(LEVELS + "layout-definitions.json"); }

    Definitions definitions;
    // Holds the level written by the test, in a folder of its own.
    testing_support::TemporaryFolder folder;
};

// Puts `file` in front of every expected line, so each one matches the checker's path-first form.
std::vector<std::string> prefixed(const std::string& file, const std::vector<std::string>& lines)
{
    std::vector<std::string> result;
    for (const auto& line : lines)
        result.push_back(file + line);
    return result;
}
} // namespace

TEST_P(LevelLayoutCheckerTest, FindsWhatKeepsALevelFromBeingPlayed)
{
    const LayoutCase& layout = GetParam();
    // Bounds of ±2000 hold every case's pieces, so no bounds problem mixes into the findings. The
    // spawn, finish, way and object arrays are filled in from the case.
    const std::string path = folder.write(
        "level.lvl", R"({"leftBound": -2000, "bottomBound": -2000, "rightBound": 2000, "topBound": 2000,
                        "spawnPoints": )" +
                         layout.spawnPoints + ", \"finishPoints\": [" + joined(layout.finishPoints) +
                         "], \"wayPoints\": [], \"objects\": [" + joined(layout.objects) + "]}");
    // The checker reads from the result of `LevelFile::read`, not from the path itself.
    const auto findings = LevelLayoutChecker(definitions).check(LevelFile::read(path));
    EXPECT_EQ(findings.problems, prefixed(path, layout.problems));
    EXPECT_EQ(findings.warnings, prefixed(path, layout.warnings));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LevelLayoutCheckerTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The runner and marker sizes the checker uses must be the game's body and sensor sizes in physics
// units times `PIXELS_PER_UNIT`. Otherwise, the finding thresholds would not match play.
TEST(LevelLayoutCheckerSizesTest, RunnersAndMarkersAreTheSizesTheGameBuilds)
{
    EXPECT_FLOAT_EQ(LevelLayoutChecker::RUNNER_SIZE, Player::BODY_SIZE * PIXELS_PER_UNIT);
    EXPECT_FLOAT_EQ(LevelLayoutChecker::MARKER_WIDTH, Marker::SENSOR_WIDTH * PIXELS_PER_UNIT);
    EXPECT_FLOAT_EQ(LevelLayoutChecker::MARKER_HEIGHT, Marker::SENSOR_HEIGHT * PIXELS_PER_UNIT);
}

TEST(LevelLayoutCheckerFilesTest, ShippedAndFixtureLevelsAsExpected)
{
    Definitions gameDefinitions;
    gameDefinitions.load(testing_support::resourcesFolder() + "/definitions.json");
    // The shipped levels are named "001.lvl" to "007.lvl"; all must check clean against the game's
    // definitions.
    for (int number = 1; number <= 7; ++number)
    {
        const std::string file = testing_support::resourcesFolder() + "/00" + std::to_string(number) + ".lvl";
        const auto findings = LevelLayoutChecker(gameDefinitions).check(LevelFile::read(file));
        EXPECT_TRUE(findings.problems.empty() && findings.warnings.empty()) << file;
    }
    // A level that cannot be read gives neither problems nor warnings from this checker.
    const auto unread = LevelLayoutChecker(gameDefinitions).check(LevelFile::read("no-such-level.lvl"));
    EXPECT_TRUE(unread.problems.empty() && unread.warnings.empty());
}
