#include "state/RecordsFile.h"
#include "app/Application.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using Grimvale::Application;
using Grimvale::Records;
using Grimvale::RecordsFile;

namespace
{
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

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
        tessel::theEngine().end();
        temporary.reset();
    }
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

TEST_F(RecordsFileTest, AFinishedLevelIsWrittenBesideTheSave)
{
    startEngineWithSaveDir();
    Application application;
    application.loadRecords();
    EXPECT_FALSE(application.getBest(2).has_value());

    application.addFinish(2, 12.5, 3);
    EXPECT_EQ(readText(path), "{\"version\":1,\"levels\":[{\"id\":2,\"finished\":true,\"bestTime\":12.5,"
                              "\"fewestDeaths\":3}]}\n");
    // The test level and nonsense runs keep no records.
    application.addFinish(0, 1.0, 0);
    application.addFinish(3, -1.0, 0);
    application.addFinish(4, 1.0, -2);

    Application restarted;
    restarted.loadRecords();
    ASSERT_TRUE(restarted.getBest(2).has_value());
    EXPECT_EQ(restarted.getBest(2)->time, 12.5);
    EXPECT_EQ(restarted.getBest(2)->deaths, 3);
    EXPECT_FALSE(restarted.getBest(0) || restarted.getBest(3) || restarted.getBest(4));
}

TEST_F(RecordsFileTest, AWorseRunKeepsTheBestTimeAndTheFewestDeathsEachOnItsOwn)
{
    startEngineWithSaveDir();
    Application application;
    application.loadRecords();
    const struct
    {
        double time;
        int32_t deaths;
        double bestTime;
        int32_t fewestDeaths;
    } runs[] = {
        {20.0, 2, 20.0, 2}, {25.0, 5, 20.0, 2}, {18.0, 4, 18.0, 2}, {30.0, 1, 18.0, 1}, {18.0, 1, 18.0, 1}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.time);
        application.addFinish(1, run.time, run.deaths);
        EXPECT_EQ(application.getBest(1)->time, run.bestTime);
        EXPECT_EQ(application.getBest(1)->deaths, run.fewestDeaths);
        RecordsFile::Table stored;
        ASSERT_EQ(RecordsFile::parse(readText(path), stored), "");
        EXPECT_EQ(stored.at(1).time, run.bestTime);
        EXPECT_EQ(stored.at(1).deaths, run.fewestDeaths);
    }
}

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

TEST_P(BadRecordsFileTest, IsSetAsideWithALogLineAndPlayGoesOn)
{
    startEngineWithSaveDir();
    const BadFile& bad = GetParam();
    writeText(path + ".damaged", "an older damaged file");
    writeText(path, bad.text);

    Application application;
    testing::internal::CaptureStderr();
    application.loadRecords();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "Records file " + path + " is damaged (" + bad.reason + "); set aside as " + path +
                          ".damaged, starting with empty records\n");
    EXPECT_FALSE(application.getBest(1).has_value());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(readText(path + ".damaged"), bad.text); // the newest one kept

    application.addFinish(1, 9.5, 0);
    RecordsFile::Table stored;
    EXPECT_EQ(RecordsFile::parse(readText(path), stored), "");
    EXPECT_EQ(stored.size(), 1U);
}

const std::string GOOD_LEVEL = R"({"id": 1, "finished": true, "bestTime": 3.5, "fewestDeaths": 0})";

std::string manyLevels(std::size_t count)
{
    std::string text = R"({"version": 1, "levels": [)";
    for (std::size_t i = 1; i <= count; ++i)
        text += (i > 1 ? ",{\"id\":" : "{\"id\":") + std::to_string(i) +
                ",\"finished\":true,\"bestTime\":1,\"fewestDeaths\":0}";
    return text + "]}";
}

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
        BadFile{"LevelTwice", "{\"version\": 1, \"levels\": [" + GOOD_LEVEL + "," + GOOD_LEVEL + "]}",
                "a level listed twice"},
        BadFile{"TooManyLevels", manyLevels(RecordsFile::MAX_LEVELS + 1), "too many levels"},
        BadFile{"TooBig", "{\"version\": 1, \"levels\": []}" + std::string(RecordsFile::MAX_FILE_SIZE, ' '),
                "too big"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(RecordsFileTest, AMissingFileIsEmptyRecordsWithoutALogLine)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RecordsFile(path).read().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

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
