/*
 * Tests reading, merging and writing the JSON records file that keeps each level's best time,
 * fewest deaths and most gems. Most cases start the engine with "--save-dir" set to a fresh
 * temporary folder, so Application writes records.json there. They then drive
 * Application::loadRecords and addFinish, and check the file with RecordsFile::parse or
 * RecordsFile::read. Table-driven suites cover gems in older files, each kind of damaged file
 * being set aside as records.json.damaged, and a damaged or unreadable file met at a later write
 * rather than at the start.
 */
#include "state/RecordsFile.h"
#include "app/Application.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using Grimvale::Application;
using Grimvale::Records;
using Grimvale::RecordsFile;

namespace
{
// Binary mode keeps the bytes as written, so the trailing newline is compared exactly; a missing
// file gives an empty string because the iterator is at its end at once.
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller reads or parses it.
    std::ofstream(path, std::ios::binary) << text;
}

// Each test gets its own temporary folder and the path of records.json inside it, so no test reads
// another's records.
class RecordsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temporary = std::make_unique<testing_support::TempDirectory>();
        folder = temporary->path();
        path = folder + tessel::DIRECTORY_SEPARATOR + "records.json";
    }
    void TearDown() override
    {
        // The engine is ended before the temporary folder is released, the reverse of the order in
        // which startEngineWithSaveDir relies on them.
        tessel::theEngine().end();
        temporary.reset();
    }
    // Arguments are set after initEngine and before init, so that init sees the empty renderer and
    // the test folder as save directory; a failing ASSERT_TRUE here returns only from this helper.
    void startEngineWithSaveDir()
    {
        tessel::Settings settings;
        testing_support::initEngine(settings);
        tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", folder});
        ASSERT_TRUE(tessel::theEngine().init(settings));
    }

    std::unique_ptr<testing_support::TempDirectory> temporary;
    std::string folder;
    std::string path;
};
} // namespace

// A finish is written at once as compact JSON ending in a newline, and a fresh Application reading
// the same folder gets it back; level 0 and runs with a negative time, deaths or gems are dropped.
TEST_F(RecordsFileTest, AFinishedLevelIsWrittenBesideTheSave)
{
    startEngineWithSaveDir();
    Application application;
    application.loadRecords();
    // The folder is new, so there is nothing to load yet.
    EXPECT_FALSE(application.getBest(2).has_value());

    application.addFinish(2, 12.5, 3, 4);
    EXPECT_EQ(readText(path), "{\"version\":1,\"levels\":[{\"id\":2,\"finished\":true,\"bestTime\":12.5,"
                              "\"fewestDeaths\":3,\"gems\":4}]}\n");
    // The test level and nonsense runs keep no records.
    application.addFinish(0, 1.0, 0, 0);
    // Levels 3, 4 and 5 each carry exactly one negative value, so each rule is checked on its own.
    application.addFinish(3, -1.0, 0, 0);
    application.addFinish(4, 1.0, -2, 0);
    application.addFinish(5, 1.0, 0, -1);

    // A new Application knows only what the file holds, which makes this a full write-and-read
    // round trip.
    Application restarted;
    restarted.loadRecords();
    ASSERT_TRUE(restarted.getBest(2).has_value());
    EXPECT_EQ(restarted.getBest(2)->time, 12.5);
    EXPECT_EQ(restarted.getBest(2)->deaths, 3);
    EXPECT_EQ(restarted.getBest(2)->gems, 4);
    EXPECT_FALSE(restarted.getBest(0) || restarted.getBest(3) || restarted.getBest(4) ||
                 restarted.getBest(5));
}

// The three bests move independently: after 20 s/2/3, the run 25 s/5/1 changes nothing, 18 s/4/0
// lowers only the time to 18, 30 s/1/2 lowers only the deaths to 1, 40 s/6/9 raises only the gems
// to 9, and a run equal to all bests changes nothing.
TEST_F(RecordsFileTest, AWorseRunKeepsTheBestTimeTheFewestDeathsAndTheMostGemsEachOnItsOwn)
{
    startEngineWithSaveDir();
    Application application;
    application.loadRecords();
    // Each row is one run followed by the three bests expected after it.
    const struct
    {
        double time;
        int32_t deaths;
        int32_t gems;
        double bestTime;
        int32_t fewestDeaths;
        int32_t mostGems;
    } runs[] = {{20.0, 2, 3, 20.0, 2, 3}, {25.0, 5, 1, 20.0, 2, 3}, {18.0, 4, 0, 18.0, 2, 3},
                {30.0, 1, 2, 18.0, 1, 3}, {40.0, 6, 9, 18.0, 1, 9}, {18.0, 1, 9, 18.0, 1, 9}};
    for (const auto& run : runs)
    {
        // Failures inside the loop are labelled with the run that caused them.
        SCOPED_TRACE(testing::Message()
                     << run.time << " s, " << run.deaths << " deaths, " << run.gems << " gems");
        application.addFinish(1, run.time, run.deaths, run.gems);
        EXPECT_EQ(application.getBest(1)->time, run.bestTime);
        EXPECT_EQ(application.getBest(1)->deaths, run.fewestDeaths);
        EXPECT_EQ(application.getBest(1)->gems, run.mostGems);
        // The file is checked after every finish, so each addFinish must write, not just update
        // memory.
        RecordsFile::Table stored;
        // parse returns an empty string on success and the damage reason otherwise, the same
        // reasons the bad-file table expects in the log.
        ASSERT_EQ(RecordsFile::parse(readText(path), stored), "");
        EXPECT_EQ(stored.at(1).time, run.bestTime);
        EXPECT_EQ(stored.at(1).deaths, run.fewestDeaths);
        EXPECT_EQ(stored.at(1).gems, run.mostGems);
    }
}

namespace
{
// A level's record as a file holds it, with or without the gems, and what is read of it.
struct GemsInFile
{
    // name labels the test case, level is the JSON text of level 1, and gems is what reading it
    // must give.
    const char* name;
    const char* level;
    int32_t gems;
};

// Printing only the name keeps gtest's parameter output short.
std::ostream& operator<<(std::ostream& out, const GemsInFile& file)
{
    return out << file.name;
}

// No engine is started for this suite; RecordsFile is used directly on the fixture's path.
class GemsInRecordsFileTest : public RecordsFileTest, public ::testing::WithParamInterface<GemsInFile>
{
};
} // namespace

// Level 1 is read with its gems, 0 when the key is absent, without any log line, and a merging
// write of level 2 then writes level 1's gems out explicitly.
TEST_P(GemsInRecordsFileTest, AreReadAndKeptThroughAMergingWrite)
{
    const GemsInFile& file = GetParam();
    writeText(path, std::string(R"({"version": 1, "levels": [)") + file.level + "]}");
    testing::internal::CaptureStderr();
    RecordsFile::Table table = RecordsFile(path).read();
    // Empty stderr shows that a record without "gems" is not treated as damage.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(table.size(), 1U);
    EXPECT_EQ(table.at(1).time, 3.5);
    EXPECT_EQ(table.at(1).gems, file.gems);

    // A run of the other level merged in: the file's level keeps its gems, now written out.
    RecordsFile::Table run{{2, Records::Best{8.0, 1, 2}}};
    ASSERT_EQ(RecordsFile(path).writeMerged(run), RecordsFile::Merged::WRITTEN);
    const auto written = RecordsFile(path).read();
    ASSERT_EQ(written.size(), 2U);
    EXPECT_EQ(written.at(1).gems, file.gems);
    EXPECT_EQ(written.at(2).gems, 2);
    // Whatever the source order, the written record has "gems" right after "fewestDeaths", so a
    // file that lacked the key or put it first comes out in the same layout.
    EXPECT_NE(readText(path).find(
                  "\"bestTime\":3.5,\"fewestDeaths\":0,\"gems\":" + std::to_string(file.gems) + "}"),
              std::string::npos);
}

// The cases cover an absent key, an explicit zero, a positive count and "gems" before "id",
// showing that key order does not matter when reading.
INSTANTIATE_TEST_SUITE_P(
    Table, GemsInRecordsFileTest,
    ::testing::Values(
        GemsInFile{"WrittenBeforeGems", R"({"id": 1, "finished": true, "bestTime": 3.5, "fewestDeaths": 0})",
                   0},
        GemsInFile{"NoGems", R"({"id": 1, "finished": true, "bestTime": 3.5, "fewestDeaths": 0, "gems": 0})",
                   0},
        GemsInFile{"SevenGems",
                   R"({"id": 1, "finished": true, "bestTime": 3.5, "fewestDeaths": 0, "gems": 7})", 7},
        GemsInFile{"GemsFirst",
                   R"({"gems": 12, "id": 1, "finished": true, "bestTime": 3.5, "fewestDeaths": 0})", 12}),
    [](const ::testing::TestParamInfo<GemsInFile>& info) { return std::string(info.param.name); });

// name labels the test case, text is the whole file, and reason is the part expected in
// parentheses in the log line.
struct BadFile
{
    const char* name;
    std::string text;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const BadFile& bad)
{
    return out << bad.name;
}

class BadRecordsFileTest : public RecordsFileTest, public ::testing::WithParamInterface<BadFile>
{
};

// A damaged file is moved to records.json.damaged, replacing any older one, with one log line
// naming the reason; play starts with empty records and the next finish writes a fresh valid file.
TEST_P(BadRecordsFileTest, IsSetAsideWithALogLineAndPlayGoesOn)
{
    startEngineWithSaveDir();
    const BadFile& bad = GetParam();
    // An existing damaged file shows that the newest damaged file replaces it.
    writeText(path + ".damaged", "an older damaged file");
    writeText(path, bad.text);

    Application application;
    testing::internal::CaptureStderr();
    application.loadRecords();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "Records file " + path + " is damaged (" + bad.reason + "); set aside as " + path +
                          ".damaged, starting with empty records\n");
    EXPECT_FALSE(application.getBest(1).has_value());
    // The damaged file is moved, not copied, so the records path is free for the next write.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(readText(path + ".damaged"), bad.text); // the newest one kept

    // The first finish after the set-aside writes a new file holding only this level.
    application.addFinish(1, 9.5, 0, 0);
    RecordsFile::Table stored;
    EXPECT_EQ(RecordsFile::parse(readText(path), stored), "");
    EXPECT_EQ(stored.size(), 1U);
}

// A valid finished record for level 1, used for the duplicate and unfinished-level cases.
const std::string GOOD_LEVEL = R"({"id": 1, "finished": true, "bestTime": 3.5, "fewestDeaths": 0})";

// Builds a version 1 file with levels 1 to count, each finished in 1 s with no deaths; a comma
// goes before every entry but the first, so a count of 2 gives [{"id":1,...},{"id":2,...}].
std::string manyLevels(std::size_t count)
{
    std::string text = R"({"version": 1, "levels": [)";
    for (std::size_t i = 1; i <= count; ++i)
        text += (i > 1 ? ",{\"id\":" : "{\"id\":") + std::to_string(i) +
                ",\"finished\":true,\"bestTime\":1,\"fewestDeaths\":0}";
    return text + "]}";
}

// NaN and 1e999 must fail as "not JSON", while 1e300 parses and fails only the range check;
// TooManyLevels is one level over MAX_LEVELS, and TooBig is a valid document padded with
// MAX_FILE_SIZE spaces, so only its size makes it bad.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRecordsFileTest,
    ::testing::Values(
        BadFile{"NotJson", "records? what records", "not JSON"}, BadFile{"Empty", "", "not JSON"},
        BadFile{"Truncated", R"({"version": 1, "levels": [{"id": 1, "finished": tr)", "not JSON"},
        BadFile{
            "NaNTime",
            R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": NaN, "fewestDeaths": 0}]})",
            "not JSON"},
        BadFile{
            "HugeTime",
            R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 1e999, "fewestDeaths": 0}]})",
            "not JSON"},
        BadFile{"NotAnObject", "[1, 2, 3]", "not a JSON object"},
        BadFile{"WrongVersion", R"({"version": 2, "levels": []})", "not version 1"},
        BadFile{"VersionAsText", R"({"version": "1", "levels": []})", "not version 1"},
        BadFile{"NoLevels", R"({"version": 1})", "no \"levels\" array"},
        BadFile{"LevelNotObject", R"({"version": 1, "levels": [7]})", "a level is not an object"},
        BadFile{
            "IdAsText",
            R"({"version": 1, "levels": [{"id": "1", "finished": true, "bestTime": 1, "fewestDeaths": 0}]})",
            "a level without a positive integer \"id\""},
        BadFile{"FinishedAsNumber",
                R"({"version": 1, "levels": [{"id": 1, "finished": 1, "bestTime": 1, "fewestDeaths": 0}]})",
                "a level without a boolean \"finished\""},
        BadFile{
            "TimeAsText",
            R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": "1", "fewestDeaths": 0}]})",
            "a level without a number \"bestTime\""},
        BadFile{
            "NegativeTime",
            R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": -4, "fewestDeaths": 0}]})",
            "a \"bestTime\" out of range"},
        BadFile{
            "AbsurdTime",
            R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 1e300, "fewestDeaths": 0}]})",
            "a \"bestTime\" out of range"},
        BadFile{
            "NegativeDeaths",
            R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 1, "fewestDeaths": -1}]})",
            "a level without a non-negative integer \"fewestDeaths\""},
        BadFile{"NegativeGems",
                R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 1, "fewestDeaths": 0,)"
                R"( "gems": -1}]})",
                "a \"gems\" that is no non-negative integer"},
        BadFile{"GemsAsText",
                R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 1, "fewestDeaths": 0,)"
                R"( "gems": "7"}]})",
                "a \"gems\" that is no non-negative integer"},
        BadFile{"FractionOfAGem",
                R"({"version": 1, "levels": [{"id": 1, "finished": true, "bestTime": 1, "fewestDeaths": 0,)"
                R"( "gems": 1.5}]})",
                "a \"gems\" that is no non-negative integer"},
        BadFile{"LevelTwice", "{\"version\": 1, \"levels\": [" + GOOD_LEVEL + "," + GOOD_LEVEL + "]}",
                "a level listed twice"},
        BadFile{"TooManyLevels", manyLevels(RecordsFile::MAX_LEVELS + 1), "too many levels"},
        BadFile{"TooBig", "{\"version\": 1, \"levels\": []}" + std::string(RecordsFile::MAX_FILE_SIZE, ' '),
                "too big"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// No engine is needed here since RecordsFile is given the path; a missing file is empty records,
// not damage, so nothing is logged or set aside.
TEST_F(RecordsFileTest, AMissingFileIsEmptyRecordsWithoutALogLine)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RecordsFile(path).read().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

// An unfinished level with no time or deaths is accepted but left out of the table, and exactly
// MAX_LEVELS levels is still read as a good file.
TEST_F(RecordsFileTest, UnfinishedLevelsAndTheLargestAllowedFileAreRead)
{
    writeText(path, R"({"version": 1, "levels": [{"id": 4, "finished": false},)" + GOOD_LEVEL + "]}");
    const auto table = RecordsFile(path).read();
    ASSERT_EQ(table.size(), 1U);
    EXPECT_EQ(table.at(1).time, 3.5);

    writeText(path, manyLevels(RecordsFile::MAX_LEVELS));
    EXPECT_EQ(RecordsFile(path).read().size(), RecordsFile::MAX_LEVELS);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

namespace
{
// A damaged records file met at the start or at a later write, with its damaged path free or
// taken by a folder that cannot be removed.
struct DamagedLater
{
    const char* name;
    // Whether the file is already damaged when the records are first loaded.
    bool damagedAtStart;
    // Whether a non-empty folder occupies the set-aside path.
    bool asideBlocked;
};

std::ostream& operator<<(std::ostream& out, const DamagedLater& damaged)
{
    return out << damaged.name;
}

class DamagedRecordsFileTest : public RecordsFileTest, public ::testing::WithParamInterface<DamagedLater>
{
};

// Cut off in the middle of a key, so it fails as not JSON; STORED_TEXT is level 1 at 5.5 s in the
// layout the game writes.
const std::string DAMAGED_TEXT = "{\"version\": 1, \"levels\": [{\"id\": 1, \"fin";
const std::string STORED_TEXT =
    "{\"version\":1,\"levels\":[{\"id\":1,\"finished\":true,\"bestTime\":5.5,\"fewestDeaths\":0}]}\n";
} // namespace

// The file is damaged again just before two finishes, whatever it held at load; the finishes
// always count in memory, and the file is set aside and replaced only when the set-aside path is
// free.
TEST_P(DamagedRecordsFileTest, IsNeverWrittenOverAndThisRunsRecordsStillCount)
{
    const DamagedLater& damaged = GetParam();
    startEngineWithSaveDir();
    writeText(path, damaged.damagedAtStart ? DAMAGED_TEXT : STORED_TEXT);
    if (damaged.asideBlocked)
    {
        // A folder with something in it is neither removed nor replaced by the damaged file.
        std::filesystem::create_directory(path + ".damaged");
        // The file inside keeps the folder non-empty.
        writeText(path + ".damaged" + tessel::DIRECTORY_SEPARATOR + "keep", "");
    }
    Application application;
    testing::internal::CaptureStderr();
    application.loadRecords();
    // The load's own log line is discarded; only the log lines from the later writes are checked.
    testing::internal::GetCapturedStderr();
    writeText(path, DAMAGED_TEXT);

    testing::internal::CaptureStderr();
    application.addFinish(2, 7.25, 1, 0);
    application.addFinish(3, 9.0, 2, 0);
    const std::string logged = testing::internal::GetCapturedStderr();

    // This run's records count all the same; the ones read at the start stay with them.
    ASSERT_TRUE(application.getBest(2) && application.getBest(3));
    EXPECT_EQ(application.getBest(2)->time, 7.25);
    EXPECT_EQ(application.getBest(3)->deaths, 2);
    // Level 1 is known only when the file read at the start was good.
    EXPECT_EQ(application.getBest(1).has_value(), !damaged.damagedAtStart);
    if (damaged.asideBlocked)
    {
        EXPECT_EQ(readText(path), DAMAGED_TEXT);
        // One line for the whole run; the system's reason differs between systems.
        const std::string head = "Failed to write " + path +
                                 ": it is damaged (not JSON) and could not be set aside as " + path +
                                 ".damaged (";
        const std::string tail = "); the old file is kept, and the records are kept for this run only\n";
        // rfind at position 0 checks that the log starts with head; the part between head and tail
        // is the system's error text, which is not compared.
        EXPECT_EQ(logged.rfind(head, 0), 0U) << logged;
        ASSERT_GE(logged.size(), head.size() + tail.size()) << logged;
        EXPECT_EQ(logged.substr(logged.size() - tail.size()), tail) << logged;
        // A single newline shows that the second finish logs nothing more.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);
        // One notice tells the player that records are kept for this run only.
        EXPECT_EQ(application.getNotices().take(),
                  std::vector<std::string>{"Records kept for this run only: a damaged file is in the way"});
        return;
    }
    // The wording differs from the damaged-at-start line: here the damaged file is set aside
    // before the records are saved.
    EXPECT_EQ(logged, "Records file " + path + " is damaged (not JSON); set aside as " + path +
                          ".damaged before the records are saved\n");
    EXPECT_EQ(readText(path + ".damaged"), DAMAGED_TEXT);
    RecordsFile::Table stored;
    ASSERT_EQ(RecordsFile::parse(readText(path), stored), "");
    // Level 1 read at the start plus levels 2 and 3 from this run.
    EXPECT_EQ(stored.size(), 3U);
    EXPECT_TRUE(application.getNotices().empty());
}

// The damaged-at-start case with a free set-aside path is the one BadRecordsFileTest covers.
INSTANTIATE_TEST_SUITE_P(Table, DamagedRecordsFileTest,
                         ::testing::Values(DamagedLater{"AtTheStartWithTheDamagedPathTaken", true, true},
                                           DamagedLater{"LaterWithTheDamagedPathTaken", false, true},
                                           DamagedLater{"Later", false, false}),
                         [](const ::testing::TestParamInfo<DamagedLater>& info)
                         { return std::string(info.param.name); });

// Each write merges with the file, keeping the best of each field per level: level 1 gets time 10
// and 4 gems from the first game and 2 deaths from the second.
TEST_F(RecordsFileTest, TwoGamesSharingTheFolderKeepEachOthersRecords)
{
    startEngineWithSaveDir();
    Application first;
    Application second;
    first.loadRecords();
    second.loadRecords();

    // Level 1 is finished by both: the first is faster and collects more gems, the second dies less.
    first.addFinish(1, 10.0, 5, 4);
    first.addFinish(3, 30.0, 0, 0);
    second.addFinish(2, 20.0, 1, 6);
    second.addFinish(1, 12.0, 2, 3);

    // Read after the second game's last write.
    const RecordsFile::Table merged = RecordsFile(path).read();
    const struct
    {
        int32_t level;
        double bestTime;
        int32_t fewestDeaths;
        int32_t mostGems;
    } expected[] = {{1, 10.0, 2, 4}, {2, 20.0, 1, 6}, {3, 30.0, 0, 0}};
    ASSERT_EQ(merged.size(), std::size(expected));
    for (const auto& level : expected)
    {
        SCOPED_TRACE(level.level);
        ASSERT_TRUE(merged.count(level.level));
        EXPECT_EQ(merged.at(level.level).time, level.bestTime);
        EXPECT_EQ(merged.at(level.level).deaths, level.fewestDeaths);
        EXPECT_EQ(merged.at(level.level).gems, level.mostGems);
        // The last writer took up what it found; the first learns it at its next write.
        ASSERT_TRUE(second.getBest(level.level));
        EXPECT_EQ(second.getBest(level.level)->time, level.bestTime);
        EXPECT_EQ(second.getBest(level.level)->deaths, level.fewestDeaths);
        EXPECT_EQ(second.getBest(level.level)->gems, level.mostGems);
    }
    // The first game last wrote before level 2 was saved, so it has not seen that level yet.
    EXPECT_FALSE(first.getBest(2));
    // This write merges the file into the first game's table, bringing in the second game's 2
    // deaths and level 2, for four levels in all.
    first.addFinish(4, 40.0, 0, 0);
    EXPECT_EQ(first.getBest(1)->deaths, 2);
    EXPECT_EQ(RecordsFile(path).read().size(), 4U);
}

#ifndef _WIN32
// A file that cannot be read cannot be merged: one that turned unreadable after the start is not
// written over.
TEST_F(RecordsFileTest, AFileThatTurnedUnreadableSinceTheStartIsNotWrittenOver)
{
    startEngineWithSaveDir();
    writeText(path, STORED_TEXT);
    // The callback's checks run through runUnprivileged, whose result reports whether it exited,
    // its status and its log.
    const auto run = testing_support::runUnprivileged(
        folder,
        [&]
        {
            Application application;
            application.loadRecords();
            // The load succeeded; removing all permissions afterwards means the next write cannot
            // read the file to merge.
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
            application.addFinish(2, 7.25, 1, 0);
            EXPECT_TRUE(application.getBest(2));
            EXPECT_EQ(
                application.getNotices().take(),
                std::vector<std::string>{"Records not saved: it could not be read (Permission denied)"});
        });
    // A failing check in the callback shows up as a nonzero status, with the log printed.
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("Failed to write " + path +
                           ": it could not be read (Permission denied); the old file is kept\n"),
              std::string::npos)
        << run.log;
    // Permissions are restored so that the file can be read here and the temporary folder can be
    // removed.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(readText(path), STORED_TEXT);
}
#endif
