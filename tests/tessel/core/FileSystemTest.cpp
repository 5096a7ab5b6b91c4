/*
 * Checks how FileSystem resolves a name: the working directory first, then each added resource
 * path, then the executable's folder. Only regular files are taken, and one line is logged per
 * pipe or device passed over. It also covers the save directory under XDG_DATA_HOME, creating
 * nested directories, and the name helpers. Those helpers take an extension, take the last
 * component of Windows or POSIX paths, and keep names from data files inside the resource folders.
 * The fixture changes into a fresh temporary directory and back, so relative names resolve there.
 */
#include "support/TempDirectory.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

using tessel::FileSystem;
using testing_support::TempDirectory;

namespace
{
// Runs each test inside a fresh temporary working directory.
class FileSystemTest : public ::testing::Test
{
protected:
    // Saves the old working directory before entering the temporary one, so TearDown can return.
    // Resources is added relative to the temporary directory.
    void SetUp() override
    {
        char buffer[PATH_MAX];
        ASSERT_TRUE(getcwd(buffer, sizeof(buffer)));
        previous = buffer;
        ASSERT_EQ(chdir(temp.path().c_str()), 0);
        fileSystem.addResourcePath("Resources");
    }

    // TearDown runs even after a failed test, so later tests never start inside a removed
    // directory.
    void TearDown() override { ASSERT_EQ(chdir(previous.c_str()), 0); }

    // Declared first, so it exists before SetUp and is destroyed after fileSystem.
    TempDirectory temp;
    std::string previous;
    FileSystem fileSystem;
};

TEST_F(FileSystemTest, WorkingDirectoryComesBeforeResources)
{
    const std::string inResources = temp.writeFile("Resources/level.json", "{}");
    const std::string inWorking = temp.writeFile("level.json", "{}");
    // Both places hold level.json; the working-directory copy wins until it is removed.
    EXPECT_EQ(fileSystem.getPath("level.json"), inWorking);
    std::filesystem::remove(inWorking);
    EXPECT_EQ(fileSystem.getPath("level.json"), inResources);
    EXPECT_EQ(fileSystem.getPath("absent.json"), "");
    // An empty name resolves to nothing rather than to a folder.
    EXPECT_EQ(fileSystem.getPath(""), "");
}

TEST_F(FileSystemTest, DirectoriesAreSkippedForTheNextRegularFile)
{
    // A directory with the file's name is not a match; once Resources holds a file of that name,
    // the search goes on to it.
    std::filesystem::create_directory(temp.path() + "/hero.png");
    EXPECT_EQ(fileSystem.getPath("hero.png"), "");
    const std::string inResources = temp.writeFile("Resources/hero.png", "x");
    EXPECT_EQ(fileSystem.getPath("hero.png"), inResources);
    // Resources is itself a folder in the working directory, so it is never returned.
    EXPECT_EQ(fileSystem.getPath("Resources"), "");
}

TEST_F(FileSystemTest, PipesAndDevicesArePassedOverWithOneLine)
{
    ASSERT_EQ(mkfifo((temp.path() + "/music.bank").c_str(), 0644), 0);
    // Flushing first keeps any held-back repeat notice out of this capture.
    tessel::flushLog();
    testing::internal::CaptureStderr();
    EXPECT_EQ(fileSystem.getPath("music.bank"), "");
    // An absolute path is checked as it stands, and /dev/null is a device, so it is passed over
    // too.
    EXPECT_EQ(fileSystem.getPath("/dev/null"), "");
    // The log may hold a line back to collapse repeats, so it is flushed before the capture is
    // read.
    tessel::flushLog();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Passing over " + temp.path() +
                  "/music.bank: a pipe, not a regular file\n"
                  "Passing over /dev/null: a device, not a regular file\n");
    const std::string inResources = temp.writeFile("Resources/music.bank", "x");
    EXPECT_EQ(fileSystem.getPath("music.bank"), inResources);
}

TEST_F(FileSystemTest, ExecutableFolderIsSearchedLast)
{
    // The test binary's own name is found only in its folder, after the working directory and
    // Resources both miss; /proc/self/exe gives that path on Linux.
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string name = std::filesystem::path(executable).filename().string();
    EXPECT_EQ(fileSystem.getPath(name), executable);
}

TEST_F(FileSystemTest, ResourcePathsKeepOneOfEach)
{
    // Resources was already added in SetUp, and adding it again keeps one entry, in first-added
    // order.
    fileSystem.addResourcePath("Resources");
    fileSystem.addResourcePath("Extra");
    EXPECT_EQ(fileSystem.getResourcePaths(), (std::vector<std::string>{"Resources", "Extra"}));
}

TEST_F(FileSystemTest, SaveDirectoryIsMadeBelowTheDataHome)
{
    // Copied into a string because setenv may replace the storage this pointer refers to.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (temp.path() + "/data").c_str(), 1);
    mkdir((temp.path() + "/data").c_str(), 0755);
    // The path is the data home, then the first name, then the second; asking again for an
    // existing folder returns the same path.
    const std::string path = FileSystem::getSaveDirectory("tallowick", "Grimvale");
    EXPECT_EQ(path, temp.path() + "/data/tallowick/Grimvale");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(FileSystem::getSaveDirectory("tallowick", "Grimvale"), path);
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(FileSystemTest, CreateDirectoriesMakesEveryMissingLevel)
{
    // The relative path lands under the temporary working directory, and the repeated absolute
    // path shows that an existing folder is no error.
    for (const std::string& path : {temp.path() + "/saves/one/two", std::string("relative/three"),
                                    temp.path() + "/saves/one/two"}) // the last is there already
    {
        FileSystem::createDirectories(path);
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
    }
}

TEST(FileSystemNames, ExtensionIsWhatFollowsTheLastDot)
{
    // Only the last dot counts, and a name without a dot has no extension.
    EXPECT_EQ(FileSystem::getExtension("sheet.old.json"), "json");
    EXPECT_EQ(FileSystem::getExtension("README"), "");
    EXPECT_EQ(FileSystem::getExtension("font.fnt"), "fnt");
}

TEST(FileSystemNames, WindowsPathsKeepTheirLastComponent)
{
    // Backslashes, a forward slash after a drive, and a bare drive prefix all cut to the last
    // component. A relative path with only forward slashes is kept whole, an absolute POSIX path
    // is cut, and / gives empty.
    const std::pair<std::string, std::string> cases[] = {
        {"D:\\Github\\Content\\fireball.png", "fireball.png"},
        {"E:\\workspace\\Orange Peel Skin\\output\\font-title-export.png", "font-title-export.png"},
        {"C:/art/hero.png", "hero.png"},
        {"C:hero.png", "hero.png"},
        {"sub\\hero.png", "hero.png"},
        {"hero.png", "hero.png"},
        {"images/hero.png", "images/hero.png"},
        {"/etc/passwd", "passwd"},
        {"/home/art/hero.png", "hero.png"},
        {"/", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(FileSystem::getLocalName(name), expected) << name;
}

TEST(FileSystemNames, NamesInDataFilesStayInsideTheResourceFolders)
{
    // Dots inside a word such as ..hero.png are allowed, but a .. component is refused wherever it
    // falls, even last. A Windows path is first cut to its last component, so its .. never counts.
    const std::pair<std::string, std::string> cases[] = {
        {"hero.png", "hero.png"},
        {"images/hero.png", "images/hero.png"},
        {"/etc/passwd", "passwd"},
        {"D:\\art\\..\\hero.png", "hero.png"}, // only the last component was ever used
        {"..hero.png", "..hero.png"},
        {"hero..png", "hero..png"},
        {"../hero.png", ""},
        {"..", ""},
        {"images/../../hero.png", ""},
        {"images/..", ""},
    };
    for (const auto& [name, expected] : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(FileSystem::getContainedName(name, "font.fnt"), expected) << name;
        // Flushing before reading the capture makes any held-back line appear in it.
        tessel::flushLog();
        const std::string log = testing::internal::GetCapturedStderr();
        // A refused name logs exactly one line naming the data file and the name; an accepted name
        // logs nothing.
        EXPECT_EQ(log, expected.empty() ? "font.fnt names \"" + name +
                                              "\", a file outside the resource folders; not opened\n"
                                        : "")
            << name;
    }
}
} // namespace
