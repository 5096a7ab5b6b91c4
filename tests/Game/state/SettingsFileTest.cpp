/*
 * Checks the JSON settings file. A written Settings reads back equal and leaves no temporary file,
 * and a missing file gives the defaults without creating one. Values out of range or of the wrong
 * type are clamped or defaulted, and the file stays where it is. A file that cannot be parsed, or
 * is larger than MAX_FILE_SIZE, is moved to a .damaged name and the defaults are written in its
 * place. Two parameter tables share BadValueCase: SettingsBadValues compares against each row's
 * expected Settings, SettingsDamaged always expects DEFAULTS.
 */
#include "state/SettingsFile.h"
#include "support/TempDirectory.h"
#include "tessel/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using Grimvale::Settings;
using Grimvale::SettingsFile;

namespace
{
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads raw bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(SettingsFileTest, WrittenSettingsReadBackThroughTheFile)
{
    testing_support::TempDirectory folder;
    const SettingsFile file(folder.path() + "/settings.json");
    Settings settings;
    settings.musicVolume = 30;
    settings.effectsVolume = 0;
    settings.fullscreen = true;
    settings.vsync = false;
    // Stops here if the write failed, since every check below reads the written file.
    ASSERT_TRUE(file.write(settings));

    EXPECT_EQ(file.read(), settings);
    const std::string text = readText(file.getPath());
    // The text has a space after each colon, records version 1, and keeps musicVolume under the
    // key music.
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"music\": 30"), std::string::npos) << text;
    // Only the file itself: no temporary file stays behind, under any name.
    std::vector<std::string> names;
    // Lists the folder after the write; any leftover temporary file would add a second name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST(SettingsFileTest, MissingFileGivesTheDefaultsAndWritesNothing)
{
    testing_support::TempDirectory folder;
    const SettingsFile file(folder.path() + "/settings.json");
    EXPECT_EQ(file.read(), Settings());
    // Reading defaults does not create the file.
    EXPECT_FALSE(std::filesystem::exists(file.getPath()));
}

struct BadValueCase
{
    const char* name;
    const char* json;
    Settings expected;
};

// Named in test output instead of dumped as bytes.
void PrintTo(const BadValueCase& badCase, std::ostream* out)
{
    *out << badCase.name;
}

// Builds a Settings from its four fields so a table row is one expression.
Settings make(int32_t music, int32_t effects, bool fullscreen, bool vsync)
{
    Settings settings;
    settings.musicVolume = music;
    settings.effectsVolume = effects;
    settings.fullscreen = fullscreen;
    settings.vsync = vsync;
    return settings;
}

class SettingsBadValues : public ::testing::TestWithParam<BadValueCase>
{
};

TEST_P(SettingsBadValues, AreClampedOrTakeTheirDefault)
{
    testing_support::TempDirectory folder;
    // writeFile returns the full path of the file it made in the folder.
    const std::string path = folder.writeFile("settings.json", GetParam().json);
    EXPECT_EQ(SettingsFile(path).read(), GetParam().expected);
    // Bad values alone are handled in place: nothing is moved aside.
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged")) << "values alone never set the file aside";
}

// A default-built Settings; rows use its fields rather than fixed default numbers.
const Settings DEFAULTS;

// A file of exactly the size a settings file may have, and one a byte bigger.
std::string paddedTo(std::size_t size, const std::string& json)
{
    // Spaces are ignored by JSON, so the object still parses at exactly the cap; size must be at
    // least json.size() or the unsigned subtraction wraps.
    return json + std::string(size - json.size(), ' ');
}
// The tables keep c_str pointers into these strings, so they are file-scope objects that live as
// long as the tests.
const std::string AT_THE_CAP = paddedTo(SettingsFile::MAX_FILE_SIZE, R"({"version":1,"music":30})");
// One byte over the cap; SettingsDamaged expects it set aside for its size.
const std::string PAST_THE_CAP = std::string(SettingsFile::MAX_FILE_SIZE + 1, '[');

// Negatives clamp to 0 and values over 100 to 100; between steps 44 gives 40 and 55.5 gives 60; a
// newer version keeps the keys it knows and skips the extra one.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsBadValues,
    ::testing::Values(
        BadValueCase{"Negative", R"({"version":1,"music":-20,"effects":-1,"fullscreen":true,"vsync":false})",
                     make(0, 0, true, false)},
        BadValueCase{"AboveHundred", R"({"version":1,"music":250,"effects":101})",
                     make(100, 100, false, true)},
        BadValueCase{"BetweenSteps", R"({"version":1,"music":44,"effects":55.5})", make(40, 60, false, true)},
        BadValueCase{"WrongTypes",
                     R"({"version":"one","music":"loud","effects":[50],"fullscreen":1,"vsync":"no"})",
                     DEFAULTS},
        BadValueCase{"MissingKeys", R"({"version":1,"effects":70})",
                     make(DEFAULTS.musicVolume, 70, DEFAULTS.fullscreen, DEFAULTS.vsync)},
        BadValueCase{"EmptyObject", "{}", DEFAULTS},
        BadValueCase{"NewerVersionKeepsWhatItKnows", R"({"version":9,"music":10,"extra":true})",
                     make(10, DEFAULTS.effectsVolume, DEFAULTS.fullscreen, DEFAULTS.vsync)},
        BadValueCase{"AtTheCap", AT_THE_CAP.c_str(),
                     make(30, DEFAULTS.effectsVolume, DEFAULTS.fullscreen, DEFAULTS.vsync)}),
    [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

class SettingsDamaged : public ::testing::TestWithParam<BadValueCase>
{
};

TEST_P(SettingsDamaged, IsSetAsideAndTheDefaultsTakeItsPlace)
{
    testing_support::TempDirectory folder;
    const std::string path = folder.writeFile("settings.json", GetParam().json);
    // Read twice: the first moves the file aside and writes the defaults, the second finds those
    // defaults and leaves the .damaged copy as it was.
    EXPECT_EQ(SettingsFile(path).read(), DEFAULTS);
    EXPECT_EQ(readText(path + ".damaged"), GetParam().json);
    EXPECT_EQ(SettingsFile(path).read(), DEFAULTS) << "the defaults were written in its place";
    EXPECT_EQ(readText(path + ".damaged"), GetParam().json);
}

// Unparseable text, an array, an empty file and an oversized file all count as damage.
INSTANTIATE_TEST_SUITE_P(Table, SettingsDamaged,
                         ::testing::Values(BadValueCase{"Truncated", R"({"version":1,"music":)", DEFAULTS},
                                           BadValueCase{"NotJson", "music=50\n", DEFAULTS},
                                           BadValueCase{"ArrayNotObject", "[1,2,3]", DEFAULTS},
                                           BadValueCase{"Empty", "", DEFAULTS},
                                           BadValueCase{"PastTheCap", PAST_THE_CAP.c_str(), DEFAULTS}),
                         [](const ::testing::TestParamInfo<BadValueCase>& info)
                         { return std::string(info.param.name); });
TEST(SettingsFileTest, EachValueOfTheWrongTypeIsNamedInALine)
{
    testing_support::TempDirectory folder;
    const std::string path = folder.writeFile(
        "settings.json", R"({"version":"one","music":"loud","effects":[50],"fullscreen":1,"vsync":"no"})");
    tessel::flushLog();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsFile(path).read(), DEFAULTS);
    tessel::flushLog();
    const std::string head = "Settings file " + path + ": ";
    // One line per bad key in file order, each naming the value used instead; a bad version is
    // only ignored.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              head + "\"version\" is not a whole number, ignored\n" + head +
                  "\"music\" is not a number, using " + std::to_string(DEFAULTS.musicVolume) + "\n" + head +
                  "\"effects\" is not a number, using " + std::to_string(DEFAULTS.effectsVolume) + "\n" +
                  head + "\"fullscreen\" is not true or false, using false\n" + head +
                  "\"vsync\" is not true or false, using true\n");
}

// A file far past the cap costs only the cap to look at: it is moved aside whole, not copied.
TEST(SettingsFileTest, AFileTooBigIsMovedAsideUnreadWithOneLine)
{
    testing_support::TempDirectory folder;
    // 8U << 20 is 8,388,608 bytes, 128 times the 65,536-byte cap.
    const std::string huge(8U << 20, '[');
    const std::string path = folder.writeFile("settings.json", huge);
    tessel::flushLog();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsFile(path).read(), DEFAULTS);
    tessel::flushLog();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Settings file " + path +
                  " is damaged (more than 65,536 bytes, the most it may hold); set aside as " + path +
                  ".damaged, using the defaults\n");
    // The .damaged file keeps every byte, so the file was renamed whole rather than copied up to
    // the cap.
    EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), huge.size());
    EXPECT_EQ(SettingsFile(path).read(), DEFAULTS);
    // The defaults written in its place take under 200 bytes.
    EXPECT_LT(std::filesystem::file_size(path), 200U) << "the defaults were written in its place";
}
} // namespace
