/*
 * Checks the 8-byte save file and how the application uses it. The tests cover five behaviours:
 * whole version-1 files are read and any refused file comes with a reason; trailing bytes are
 * logged; an unreadable save is set aside under a .unreadable name only when progress is next
 * written; the file is written only when the level grows; the old file is kept when its folder
 * cannot be written. They also check that stray temporaries from a cut-short write are removed at
 * the next start. Each test gets a fresh temporary folder, and path names save.dat inside it.
 * Tests that need the engine call startEngineWithSaveDir, and TearDown ends the engine before the
 * folder is removed.
 */
#include "state/SaveFile.h"
#include "app/Application.h"
#include "menus/MainMenu.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/platform/Settings.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Grimvale::Application;
using Grimvale::SaveFile;

namespace
{
// What the system says of a path through a regular file, as if it were a folder.
#ifdef _WIN32
const char* const NOT_A_FOLDER = "Path not found";
#else
// The expected messages below append this text after "Failed to write ...: " and "Progress not
// saved: ", so it has to match the system's own error text word for word on each platform.
const char* const NOT_A_FOLDER = "Not a directory";
#endif
using Bytes = std::vector<unsigned char>;

class SaveFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new folder for every test, so no test sees another's save; it is held by pointer so
        // TearDown can remove it at a chosen point, after the engine has ended.
        temporary = std::make_unique<testing_support::TempDirectory>();
        folder = temporary->path();
        // readBytes, writeBytes and each SaveFile act on this path, and the application is
        // expected to land on the same file when --save-dir names folder.
        path = folder + tessel::DIRECTORY_SEPARATOR + "save.dat";
    }
    void TearDown() override
    {
        // The engine ends first, then the folder goes; gtest runs TearDown even after a failed
        // assertion.
        tessel::theEngine().end();
        temporary.reset();
    }

    void writeBytes(const Bytes& bytes) const
    {
        // Truncates and replaces the whole file; the temporary stream closes at the end of the
        // statement, so the bytes are on disk before the next line reads them.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes readBytes() const
    {
        std::ifstream file(path, std::ios::binary);
        // istreambuf_iterator copies every byte unformatted, so zeros and trailing bytes come back
        // as written; a missing file gives an empty vector.
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void startEngineWithSaveDir()
    {
        tessel::Settings settings;
        testing_support::initEngine(settings);
        // The arguments are set before init so the engine starts with the empty renderer and this
        // folder for saves, making its save file folder/save.dat.
        tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", folder});
        ASSERT_TRUE(tessel::theEngine().init(settings));
    }

    std::unique_ptr<testing_support::TempDirectory> temporary;
    std::string folder;
    std::string path;
};
} // namespace

TEST_F(SaveFileTest, ReadsOnlyWholeVersionOneFilesAndSaysWhyNot)
{
    // Bytes 0 to 3 hold the version and 4 to 7 the level, low byte first: 0x10, 0x27 makes 0x2710,
    // which is 10000.
    const struct
    {
        Bytes bytes;
        // The level read should return, or nullopt when the file is refused.
        std::optional<uint32_t> expected;
        // The reason read should leave in its out-parameter; empty for a good file.
        const char* problem;
    } cases[] = {
        {{1, 0, 0, 0, 3, 0, 0, 0}, 3U, ""},
        {{1, 0, 0, 0, 0x10, 0x27, 0, 0}, 10000U, ""},
        {{2, 0, 0, 0, 5, 0, 0, 0}, std::nullopt, "version 2, not 1"},
        {{1, 0, 0, 0, 5, 0, 0}, std::nullopt, "7 bytes, not 8"},
        {{1, 0, 0, 0, 5, 0}, std::nullopt, "6 bytes, not 8"},
        {{}, std::nullopt, "0 bytes, not 8"},
    };
    for (const auto& c : cases)
    {
        writeBytes(c.bytes);
        // Seeded with text so the check proves read overwrites it, emptying it on success.
        std::string problem = "left over";
        EXPECT_EQ(SaveFile(path).read(&problem), c.expected);
        EXPECT_EQ(problem, c.problem);
    }
    // No file is no progress yet, and nothing wrong.
    std::string problem = "left over";
    // A missing file gives nullopt like a refused one, but an empty reason, so a caller can tell a
    // first start from a bad file.
    EXPECT_EQ(SaveFile(folder + "/missing.dat").read(&problem), std::nullopt);
    EXPECT_EQ(problem, "");
}

// Bytes after the save's own 8 are taken as they always were, and said in one line.
TEST_F(SaveFileTest, BytesAfterItsEightAreIgnoredWithOneLine)
{
    // One extra byte and nine extra both read as level 3 with the same single line.
    for (const Bytes& bytes :
         {Bytes{1, 0, 0, 0, 3, 0, 0, 0, 9}, Bytes{1, 0, 0, 0, 3, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9}})
    {
        writeBytes(bytes);
        // The log is flushed before capturing, so earlier queued lines stay out, and again after
        // the read, so its own line reaches stderr before the capture ends.
        tessel::flushLog();
        testing::internal::CaptureStderr();
        std::string problem = "left over";
        EXPECT_EQ(SaveFile(path).read(&problem), 3U);
        tessel::flushLog();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Save file " + path + " is longer than its 8 bytes; the bytes after them are ignored\n");
        EXPECT_EQ(problem, "");
    }
    // A later write puts back exactly 8 bytes, dropping the extra ones.
    EXPECT_TRUE(SaveFile(path).write(4));
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 4, 0, 0, 0}));
}

// One parameter row: name becomes the test's suffix and its printed form, bytes go into the save,
// problem is the reason expected in both log lines.
struct UnreadableSave
{
    const char* name;
    Bytes bytes;
    const char* problem;
};

// Lets gtest show a failing row by its name instead of its raw bytes.
void PrintTo(const UnreadableSave& save, std::ostream* out)
{
    *out << save.name;
}

class UnreadableSaveTest : public SaveFileTest, public ::testing::WithParamInterface<UnreadableSave>
{
};

TEST_P(UnreadableSaveTest, StartsFromTheFirstLevelAndIsSetAsideBeforeTheFirstWrite)
{
    startEngineWithSaveDir();
    testing_support::addGameResources();
    const UnreadableSave& save = GetParam();
    writeBytes(save.bytes);
    // An older .unreadable file is already there, so the later check proves it is replaced with
    // this save's bytes rather than kept.
    std::ofstream(path + ".unreadable") << "an older unreadable save";

    testing::internal::CaptureStderr();
    Application application;
    // begin reads the save and shows the first scene; the line about the refused save is expected
    // there, not at construction.
    application.begin();
    // Only the line about the save: the sound system may have its say too.
    const std::string logged = testing::internal::GetCapturedStderr();
    // Cuts out only the line starting with "Save file ", through its newline, since other lines
    // may come before or after it.
    const std::size_t line = logged.find("Save file ");
    ASSERT_NE(line, std::string::npos) << logged;
    EXPECT_EQ(logged.substr(line, logged.find('\n', line) + 1 - line),
              "Save file " + path + " cannot be read (" + save.problem +
                  "); starting from the first level, and it is set aside as " + path +
                  ".unreadable before anything is saved over it\n");
    // Level 0 is the first level, and the refused file stays on disk as it was.
    EXPECT_EQ(application.getMaxLevel(), 0U);
    EXPECT_EQ(readBytes(), save.bytes) << "kept while nothing is saved";

    // Said on the first screen, once.
    const auto menu =
        std::dynamic_pointer_cast<Grimvale::MainMenu>(tessel::theEngine().getSceneManager()->getScene());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getNoticeLines().size(), 1U);
    EXPECT_EQ(menu->getNoticeLines()[0]->getText(), "Old progress could not be read: starting from level 1");
    EXPECT_TRUE(menu->getNoticeLines()[0]->getParent());
    // A menu made afresh carries no notice, so the notice is given to one menu only.
    EXPECT_TRUE(Grimvale::MainMenu::create()->getNoticeLines().empty());

    testing::internal::CaptureStderr();
    // Two raises: the first moves the old file aside and logs once, the second logs nothing more,
    // and the file ends at level 2.
    application.setMaxLevel(1);
    application.setMaxLevel(2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Save file " + path + " could not be read (" +
                                                          save.problem + "); set aside as " + path +
                                                          ".unreadable\n");
    std::ifstream aside(path + ".unreadable", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(aside), std::istreambuf_iterator<char>()), save.bytes);
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
    // The menu scene is dropped before TearDown ends the engine.
    tessel::theEngine().getSceneManager()->setScene(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableSaveTest,
    ::testing::Values(UnreadableSave{"NewerVersion", {2, 0, 0, 0, 5, 0, 0, 0}, "version 2, not 1"},
                      UnreadableSave{"SevenBytes", {1, 0, 0, 0, 5, 0, 0}, "7 bytes, not 8"},
                      UnreadableSave{"Empty", {}, "0 bytes, not 8"}),
    [](const ::testing::TestParamInfo<UnreadableSave>& info) { return info.param.name; });

TEST_F(SaveFileTest, ProgressIsWrittenOnlyWhenItGrows)
{
    startEngineWithSaveDir();
    Application application;
    // No file in the folder yet, so loadSave gives level 0.
    application.loadSave();
    EXPECT_EQ(application.getMaxLevel(), 0U);

    application.setMaxLevel(3);
    // A raise from 0 to 3 is written at once.
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 3, 0, 0, 0}));

    // A rewrite of 3, 2 or 0 would set this last byte back to 0.
    writeBytes({1, 0, 0, 0, 3, 0, 0, 9}); // marks the file so an unwanted write would show
    application.setMaxLevel(2);
    // Neither 2 nor 0 is above 3, so nothing is written and the marked bytes stay.
    application.setMaxLevel(0);
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 3, 0, 0, 9}));

    Application restarted;
    restarted.loadSave();
    // A new Application reads the marked bytes 3, 0, 0, 9 low byte first as 0x09000003, so the
    // level comes from the file, not from the other instance.
    EXPECT_EQ(restarted.getMaxLevel(), 0x09000003U);
}

TEST_F(SaveFileTest, UnwritableFolderKeepsTheOldSaveAndLogsOnce)
{
    // A save folder below a regular file can be written by nobody, root included.
    writeBytes({1, 0, 0, 0, 4, 0, 0, 0});
    // save.dat is a regular file, so a folder under it can neither exist nor be made, and each
    // write into it fails with NOT_A_FOLDER.
    const std::string blocked = path + "/folder";
    tessel::Settings settings;
    testing_support::initEngine(settings);
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", blocked});
    ASSERT_TRUE(tessel::theEngine().init(settings));

    Application application;
    testing::internal::CaptureStderr();
    // Two raises but one failure line and one notice: the second failed write is not reported
    // again.
    application.setMaxLevel(5);
    application.setMaxLevel(6);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "Failed to write " + blocked + tessel::DIRECTORY_SEPARATOR +
                          "save.dat: " + NOT_A_FOLDER + "; the old file is kept\n");
    // take hands back the queued notices; exactly one, carrying the system's reason.
    EXPECT_EQ(application.getNotices().take(),
              std::vector<std::string>{std::string("Progress not saved: ") + NOT_A_FOLDER});
    // The level in memory still rises to 6 though nothing reached disk, and the regular file used
    // as the block keeps its 4.
    EXPECT_EQ(application.getMaxLevel(), 6U);
    EXPECT_EQ(readBytes(), (Bytes{1, 0, 0, 0, 4, 0, 0, 0}));
}

TEST_F(SaveFileTest, InterruptedWriteLeavesTheOldFileIntactAndItsTemporaryGoesAtTheNextStart)
{
    writeBytes({1, 0, 0, 0, 4, 0, 0, 0});
    // A crash between creating the temporary file and the rename leaves only the temporary file;
    // a process id past any real one stands for the ended writer.
    const std::string stray = path + ".tmp-4294967295-0";
    std::ofstream(stray, std::ios::binary) << "\x01\x00";
    // A stray temporary beside the save disturbs neither reading nor a later write of the real
    // file.
    EXPECT_EQ(SaveFile(path).read(), 4U);
    EXPECT_TRUE(SaveFile(path).write(6));
    EXPECT_EQ(SaveFile(path).read(), 6U);
    // The save folder may be shared: another program's file of the same pattern is not the game's.
    const std::string foreign = folder + tessel::DIRECTORY_SEPARATOR + "holiday.jpg.tmp-4294967295-0";
    std::ofstream(foreign, std::ios::binary) << "a picture";

    startEngineWithSaveDir();
    testing::internal::CaptureStderr();
    // Run on the folder the engine was just given, it removes the game's stray with one log line
    // and leaves the foreign file.
    Application::removeStrayTemporaries();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Removed " + stray + ", left by a write that was cut short\n");
    EXPECT_FALSE(std::filesystem::exists(stray));
    EXPECT_EQ(SaveFile(path).read(), 6U);
    EXPECT_TRUE(std::filesystem::exists(foreign));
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
        // The next switch is no level: the engine refuses that command line.
        {{"grimvale", "-test", "--headless"}, ""},
        {{"grimvale", "-TEST", "a.lvl"}, ""},
        {{"-test", "argument-zero-is-the-program"}, ""},
    };
    for (const auto& c : cases)
    {
        // setArgs replaces the whole command line each round, so no case sees the one before.
        tessel::setArgs(c.args);
        // Only the first -test counts; a lone -test, a following switch, the wrong case, or -test
        // as argument zero all give an empty level.
        EXPECT_EQ(Application::getTestLevel(), c.expected);
    }
}
