/*
 * Tests the file of best runs on the player's own levels, keyed by level file name. It is used
 * both through the Application (loadMyRecords, addMyFinish, getMyBest) and directly through
 * MyRecordsFile's read, write and parse. The fixture starts the engine with the empty renderer and
 * a temporary save folder, and points path at that folder's records file. The cases check that
 * each best is kept on its own, the exact text written, the names and values refused, damaged
 * files set aside as .damaged with one log line, tables too big to write, and a pipe in the file's
 * place.
 */
#include "state/MyRecordsFile.h"
#include "app/Application.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using Grimvale::Application;
using Grimvale::MyRecordsFile;

namespace
{
// Reads the whole file as bytes. A file that cannot be opened reads as an empty string.
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when the next line reads it.
    std::ofstream(path, std::ios::binary) << text;
}

class MyRecordsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = folder.path() + tessel::DIRECTORY_SEPARATOR + MyRecordsFile::FILE_NAME;
        tessel::Settings settings;
        // The arguments are set before init, so the engine takes its save folder from --save-dir.
        tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", folder.path()});
        ASSERT_TRUE(tessel::theEngine().init(settings));
    }
    // Ends the engine so that the next test's init starts fresh.
    void TearDown() override { tessel::theEngine().end(); }

    testing_support::TempDirectory folder;
    std::string path;
};
} // namespace

TEST_F(MyRecordsFileTest, OwnLevelsKeepTheirBestByFileNameBesideTheGamesRecords)
{
    Application application;
    application.loadMyRecords();
    // With no file yet, no level has a best.
    EXPECT_FALSE(application.getMyBest("bridge.lvl"));

    // Each run against the best: a better time, fewer deaths and more gems are kept each on its own.
    const struct
    {
        double time;
        int32_t deaths;
        int32_t gems;
        double bestTime;
        int32_t fewestDeaths;
        int32_t mostGems;
    } runs[] = {{20.0, 2, 1, 20.0, 2, 1},
                {25.0, 5, 3, 20.0, 2, 3},
                {18.0, 4, 0, 18.0, 2, 3},
                {30.0, 1, 2, 18.0, 1, 3}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(testing::Message()
                     << run.time << " s, " << run.deaths << " deaths, " << run.gems << " gems");
        application.addMyFinish("bridge.lvl", run.time, run.deaths, run.gems);
        // Read back from disk each time: every finish stores the file.
        const auto stored = MyRecordsFile(path).read();
        ASSERT_EQ(stored.count("bridge.lvl"), 1U);
        EXPECT_EQ(stored.at("bridge.lvl").time, run.bestTime);
        EXPECT_EQ(stored.at("bridge.lvl").deaths, run.fewestDeaths);
        EXPECT_EQ(stored.at("bridge.lvl").gems, run.mostGems);
    }
    application.addMyFinish("Tower of Crows.lvl", 61.25, 0, 0);
    // Levels are ordered as byte strings, so "Tower of Crows.lvl" with its capital T comes before
    // "bridge.lvl". Times are written with a decimal point (18.0), and the text ends with a
    // newline.
    EXPECT_EQ(readText(path),
              "{\"version\":1,\"levels\":[{\"file\":\"Tower of Crows.lvl\",\"bestTime\":61.25,"
              "\"fewestDeaths\":0,\"gems\":0},{\"file\":\"bridge.lvl\",\"bestTime\":18.0,"
              "\"fewestDeaths\":1,\"gems\":3}]}\n");
    // Names that are no plain file name, and nonsense runs, keep nothing.
    for (const char* name : {"", "../escape.lvl", "a/b.lvl", "tab\t.lvl"})
        application.addMyFinish(name, 1.0, 0, 0);
    // Negative time, deaths or gems are refused just like the bad names, as the unchanged count
    // below shows.
    application.addMyFinish("bridge.lvl", -1.0, 0, 0);
    application.addMyFinish("bridge.lvl", 1.0, -1, 0);
    application.addMyFinish("bridge.lvl", 1.0, 0, -1);
    EXPECT_EQ(MyRecordsFile(path).read().size(), 2U);
    // The game's own records file is not touched.
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/records.json"));

    // A fresh Application reads the stored bests back from the file.
    Application restarted;
    restarted.loadMyRecords();
    ASSERT_TRUE(restarted.getMyBest("Tower of Crows.lvl"));
    EXPECT_EQ(restarted.getMyBest("Tower of Crows.lvl")->time, 61.25);
    ASSERT_TRUE(restarted.getMyBest("bridge.lvl"));
    EXPECT_EQ(restarted.getMyBest("bridge.lvl")->gems, 3);
}

TEST_F(MyRecordsFileTest, FilesWithAndWithoutGemsAreRead)
{
    // A file written before gems existed has no "gems" key and must read as 0 gems, without being
    // taken for damaged.
    const struct
    {
        const char* name;
        const char* level;
        int32_t gems;
    } files[] = {
        {"written before gems", R"({"file": "a.lvl", "bestTime": 2.5, "fewestDeaths": 1})", 0},
        {"no gems", R"({"file": "a.lvl", "bestTime": 2.5, "fewestDeaths": 1, "gems": 0})", 0},
        {"five gems", R"({"file": "a.lvl", "bestTime": 2.5, "fewestDeaths": 1, "gems": 5})", 5},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        // Wraps each level object in a version 1 document.
        writeText(path, std::string(R"({"version": 1, "levels": [)") + file.level + "]}");
        testing::internal::CaptureStderr();
        const auto table = MyRecordsFile(path).read();
        // Nothing is logged: none of these files counts as damaged.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(table.count("a.lvl"), 1U);
        EXPECT_EQ(table.at("a.lvl").time, 2.5);
        EXPECT_EQ(table.at("a.lvl").deaths, 1);
        EXPECT_EQ(table.at("a.lvl").gems, file.gems);
        // Written back with its gems, and read as it was.
        ASSERT_TRUE(MyRecordsFile(path).write(table));
        EXPECT_EQ(MyRecordsFile(path).read().at("a.lvl").gems, file.gems);
    }
}

TEST_F(MyRecordsFileTest, ADamagedFileIsSetAsideAndPlayStartsWithEmptyRecords)
{
    // One valid level, which the "twice" case lists two times.
    const std::string level = R"({"file": "a.lvl", "bestTime": 1, "fewestDeaths": 0})";
    const struct
    {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "my records", "not JSON"},
        {"wrong version", R"({"version": 2, "levels": []})", "not version 1"},
        {"numbered like records.json",
         R"({"version": 1, "levels": [{"id": 1, "bestTime": 1, "fewestDeaths": 0}]})",
         "a level without a string \"file\""},
        {"a path", R"({"version": 1, "levels": [{"file": "../a.lvl", "bestTime": 1, "fewestDeaths": 0}]})",
         "a \"file\" that is no file name"},
        {"negative time",
         R"({"version": 1, "levels": [{"file": "a.lvl", "bestTime": -1, "fewestDeaths": 0}]})",
         "a \"bestTime\" out of range"},
        {"negative gems",
         R"({"version": 1, "levels": [{"file": "a.lvl", "bestTime": 1, "fewestDeaths": 0, "gems": -2}]})",
         "a \"gems\" that is no non-negative integer"},
        {"twice", "{\"version\": 1, \"levels\": [" + level + "," + level + "]}", "a level listed twice"},
        // Apart from the other bad gems: the log would fold two identical lines in a row into one.
        {"gems as text",
         R"({"version": 1, "levels": [{"file": "a.lvl", "bestTime": 1, "fewestDeaths": 0, "gems": "2"}]})",
         "a \"gems\" that is no non-negative integer"},
        {"too big", "{\"version\": 1, \"levels\": []}" + std::string(MyRecordsFile::MAX_FILE_SIZE, ' '),
         "too big"},
    };
    // Each case is one damaged file: bad JSON, a wrong version, a bad field, a duplicate, or valid
    // JSON padded with spaces past MAX_FILE_SIZE, which the size alone rejects. Loading must log
    // the reason, move the file to .damaged unchanged, and start with empty records.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeText(path, c.text);
        Application application;
        testing::internal::CaptureStderr();
        application.loadMyRecords();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("is damaged (") + c.reason + "); set aside as " + path + ".damaged"),
                  std::string::npos)
            << log;
        // The damaged text is moved aside byte for byte.
        EXPECT_EQ(readText(path + ".damaged"), c.text);
        EXPECT_FALSE(std::filesystem::exists(path));
        application.addMyFinish("a.lvl", 2.0, 0, 0);
        // The next finish writes a new file holding just the one new record.
        EXPECT_EQ(MyRecordsFile(path).read().size(), 1U);
        // Removes the new file before the next case writes its own text.
        std::filesystem::remove(path);
    }
}

TEST_F(MyRecordsFileTest, RecordsThatWouldOutgrowTheFileAreNotWrittenAndTheOldFileStays)
{
    MyRecordsFile::Table table;
    // Each name is the number, MAX_NAME_BYTES - 8 x's and ".lvl", so its length is MAX_NAME_BYTES
    // - 4 plus 1 to 3 digits. Every name is under the limit, yet 300 of them together are more
    // than the file may hold.
    for (int i = 0; table.size() < 300; ++i)
        table[std::to_string(i) + std::string(MyRecordsFile::MAX_NAME_BYTES - 8, 'x') + ".lvl"] = {1.0, 0};
    writeText(path, "{\"version\":1,\"levels\":[]}\n");
    std::string reason;
    // The write fails and gives its reason through the pointer.
    EXPECT_FALSE(MyRecordsFile(path).write(table, &reason));
    EXPECT_EQ(reason, "more records than the file may hold");
    // The old file is left exactly as it was.
    EXPECT_EQ(readText(path), "{\"version\":1,\"levels\":[]}\n");
}

#ifndef _WIN32
TEST_F(MyRecordsFileTest, APipeInItsPlaceIsNotWaitedOnAndIsMovedAsideBeforeTheFirstWrite)
{
    // Opening a pipe with no writer for reading blocks. The test finishing shows that loading
    // never waited on it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    Application application;
    testing::internal::CaptureStderr();
    application.loadMyRecords();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot be read (a pipe, not a regular file)"), std::string::npos) << log;
    testing::internal::CaptureStderr();
    // The first store moves the pipe aside as .unreadable and then writes a regular file.
    application.addMyFinish("a.lvl", 2.0, 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("set aside as " + path + ".unreadable"),
              std::string::npos);
    // What was moved aside is still the pipe.
    EXPECT_TRUE(std::filesystem::is_fifo(path + ".unreadable"));
    EXPECT_EQ(MyRecordsFile(path).read().size(), 1U);
}
#endif
