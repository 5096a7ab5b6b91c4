/*
 * Tests the save file both through SaveFile and through Application, which writes it into the
 * folder given with --save-dir. As the cases lay it out, the file holds a 4-byte little-endian
 * version followed by a 4-byte little-endian highest level. Each test works in a fresh temporary
 * directory, and TearDown ends the engine before removing it. The last test checks which argument
 * getTestLevel takes.
 */
#include "app/SaveFile.h"
#include "app/Application.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using Grimvale::Application;
using Grimvale::SaveFile;

namespace
{
using Bytes = std::vector<unsigned char>;

class SaveFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temporary = std::make_unique<testing_support::TempDirectory>();
        folder = temporary->path();
        path = folder + "/save.dat";
    }
    void TearDown() override
    {
        // Ended first, while the save folder still exists.
        tessel::theEngine().end();
        temporary.reset();
    }

    void writeBytes(const Bytes& bytes) const
    {
        // Replaces the whole file with exactly these bytes.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes readBytes() const
    {
        std::ifstream file(path, std::ios::binary);
        // An absent file reads as no bytes.
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void startEngineWithSaveDir()
    {
        tessel::Settings settings;
        testing_support::initEngine(settings);
        // --save-dir makes the game keep its save.dat in this test's folder.
        tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", folder});
        ASSERT_TRUE(tessel::theEngine().init(settings));
    }

    std::unique_ptr<testing_support::TempDirectory> temporary;
    std::string folder;
    std::string path;
};
} // namespace

TEST_F(SaveFileTest, ReadsOnlyWholeVersionOneFiles)
{
    const struct
    {
        Bytes bytes;
        std::optional<uint32_t> expected;
    } cases[] = {
        {{1, 0, 0, 0, 3, 0, 0, 0}, 3U},
        {{1, 0, 0, 0, 0x10, 0x27, 0, 0}, 10000U},
        {{2, 0, 0, 0, 5, 0, 0, 0}, std::nullopt},
        {{1, 0, 0, 0, 5, 0}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        writeBytes(c.bytes);
        EXPECT_EQ(SaveFile(path).read(), c.expected);
    }
    EXPECT_EQ(SaveFile(folder + "/missing.dat").read(), std::nullopt);
}

TEST_F(SaveFileTest, ProgressIsWrittenOnlyWhenItGrows)
{
    startEngineWithSaveDir();
    Application application;
    application.loadSave();
    // With no save in the folder, the level starts at 0.
    EXPECT_EQ(application.getMaxLevel(), 0U);

    application.setMaxLevel(3);
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 3, 0, 0, 0}));

    // The last byte is the level's top byte, so the marked file holds 0x09000003.
    writeBytes({1, 0, 0, 0, 3, 0, 0, 9}); // marks the file so an unwanted write would show
    // Neither 2 nor 0 exceeds the stored 3, so the file must stay untouched.
    application.setMaxLevel(2);
    application.setMaxLevel(0);
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 3, 0, 0, 9}));

    Application restarted;
    restarted.loadSave();
    // The marked value proves that the file, not an earlier Application's memory, supplies the
    // level.
    EXPECT_EQ(restarted.getMaxLevel(), 0x09000003U);
}

TEST_F(SaveFileTest, UnwritableFolderKeepsTheOldSaveAndLogsOnce)
{
    // A save folder below a regular file can be written by nobody, root included.
    writeBytes({1, 0, 0, 0, 4, 0, 0, 0});
    // Because the existing save file is a regular file, no folder can be created below it.
    const std::string blocked = path + "/folder";
    tessel::Settings settings;
    testing_support::initEngine(settings);
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", blocked});
    ASSERT_TRUE(tessel::theEngine().init(settings));

    Application application;
    testing::internal::CaptureStderr();
    // Two failed writes produce a single log line, while the level in memory still moves to 6.
    application.setMaxLevel(5);
    application.setMaxLevel(6);
    const std::string logged = testing::internal::GetCapturedStderr();
    // The expected path is joined with the platform separator, as the save file's own path is.
    EXPECT_EQ(logged, "Failed to write save file " + blocked + tessel::DIRECTORY_SEPARATOR + "save.dat\n");
    EXPECT_EQ(application.getMaxLevel(), 6U);
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 4, 0, 0, 0}));
}

TEST_F(SaveFileTest, InterruptedWriteLeavesTheOldFileIntact)
{
    writeBytes({1, 0, 0, 0, 4, 0, 0, 0});
    // A crash between creating the temporary file and the rename leaves only the temporary file.
    std::ofstream(path + ".tmp", std::ios::binary) << "\x01\x00";
    // The leftover temporary file is ignored on read; a successful write replaces the save and
    // leaves no temporary file behind.
    EXPECT_EQ(SaveFile(path).read(), 4U);
    EXPECT_TRUE(SaveFile(path).write(6));
    EXPECT_EQ(SaveFile(path).read(), 6U);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(ApplicationTest, TestLevelIsTheArgumentAfterTheFirstTestSwitch)
{
    const struct
    {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"grimvale", "-test", "003.lvl"}, "003.lvl"},
        {{"grimvale", "--frames", "5", "-test", "a.lvl", "-test", "b.lvl"}, "a.lvl"},
        {{"grimvale", "-test"}, ""},
        {{"grimvale", "-TEST", "a.lvl"}, ""},
        {{"-test", "argument-zero-is-the-program"}, ""},
    };
    for (const auto& c : cases)
    {
        tessel::setArgs(c.args);
        EXPECT_EQ(Application::getTestLevel(), c.expected);
    }
}
