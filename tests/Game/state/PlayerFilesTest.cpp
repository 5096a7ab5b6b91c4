/*
 * Tests that the four files the game keeps for the player obey the same rules when reading,
 * writing, failing and being killed. Each file is described by one PlayerFile row: its names, the
 * texts expected in the log and in notices, and callbacks that write one of two versions, load it
 * through an Application, and change it in play so that it is stored again. Cases that need other
 * permissions, limits or signals run in a child. The parent checks that the child exited, its
 * status and the log lines that name the file. NotAFileTest crosses each file with a folder, a
 * pipe and a link to a device, and the kill test forks writers that it kills at random.
 */
#include "app/Application.h"
#include "state/MyRecordsFile.h"
#include "state/RecordsFile.h"
#include "state/SaveFile.h"
#include "state/SettingsFile.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"
#include "support/PathKinds.h"
#include "support/TempDirectory.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

// Every case here needs fork, signals and POSIX permissions.
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The files the game keeps for the player (progress, records, settings, the records of their own
// levels) under the same rules: a file that cannot be read is never written over, a write that fails keeps
// the old file and says why once, in the log and on screen, and a writer killed at any point leaves the old
// or the new file.
using Grimvale::Application;
using Grimvale::MyRecordsFile;
using Grimvale::Records;
using Grimvale::RecordsFile;
using Grimvale::SaveFile;
using Grimvale::SettingsFile;

namespace
{
// Reads the whole file as bytes. A file that cannot be opened, such as one without read
// permission, reads as an empty string.
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sorted, so the comparisons do not depend on the order in which the folder lists its entries.
std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The log lines that name the file: starting the sound system in a child has its say too.
std::string linesAbout(const std::string& log, const std::string& path)
{
    std::string lines;
    std::size_t start = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos;
         start = end + 1, end = log.find('\n', start))
        if (log.compare(start, end - start, path) != 0 &&
            log.substr(start, end - start).find(path) != std::string::npos)
            lines += log.substr(start, end + 1 - start);
    return lines;
}

// One player file as the tests see it. The name also names the parameterized cases.
struct PlayerFile
{
    const char* name;
    // The file's name in the save folder, joined to the folder to make each test's path.
    const char* fileName;
    // The log's name of the file and the notice's words for its contents.
    const char* kind;
    const char* what;
    // What the game does without it, and the notice when it cannot be read.
    const char* instead;
    const char* unreadableNotice;
    // Writes version 0 or 1 of the file's contents straight through its class.
    std::function<bool(const std::string& path, int version)> write;
    // Loads the file into the application as the game does at start.
    std::function<void(Application&)> load;
    // The step-th change in play that stores the file (each one stores it again).
    std::function<void(Application&, int step)> change;
};

// Makes gtest print a row by its name instead of its bytes.
void PrintTo(const PlayerFile& file, std::ostream* out)
{
    *out << file.name;
}

// Two settings that differ in music volume and vsync: version 0 is 40 with vsync off, version 1 is
// 70 with it on. The kill test compares what it reads against both.
Grimvale::Settings settingsVersion(int version)
{
    Grimvale::Settings settings;
    settings.musicVolume = version == 0 ? 40 : 70;
    settings.vsync = version != 0;
    return settings;
}

// The kill test reads kept[0] to kept[3] as the save, records, settings and own records files, so
// these rows must keep this order.
const PlayerFile PLAYER_FILES[] = {
    {"Save", SaveFile::FILE_NAME, "Save file", "Progress", "starting from the first level",
     "Old progress could not be read: starting from level 1",
     [](const std::string& path, int version) { return SaveFile(path).write(version == 0 ? 3 : 4); },
     [](Application& application) { application.loadSave(); },
     [](Application& application, int step) { application.setMaxLevel(static_cast<uint32_t>(10 + step)); }},
    {"Records", RecordsFile::FILE_NAME, "Records file", "Records", "starting with empty records",
     "Old records could not be read",
     [](const std::string& path, int version)
     {
         // Version 0 holds one record and version 1 holds two, so their texts differ.
         RecordsFile::Table table{{1, Records::Best{12.25, 3}}};
         if (version == 1)
             table = {{1, Records::Best{11.5, 2}}, {2, Records::Best{40.125, 7}}};
         return RecordsFile(path).write(table);
     },
     [](Application& application) { application.loadRecords(); },
     [](Application& application, int step) { application.addFinish(5 + step, 10.0, 0, 0); }},
    {"Settings", SettingsFile::FILE_NAME, "Settings file", "Settings", "using the defaults",
     "Settings could not be read: using the defaults",
     [](const std::string& path, int version) { return SettingsFile(path).write(settingsVersion(version)); },
     [](Application& application) { application.loadSettings(); },
     [](Application& application, int step)
     {
         Grimvale::Settings settings = application.getSettings();
         // Even steps store 10 and odd steps 20, so each step changes the effects volume from the
         // one before.
         settings.effectsVolume = step % 2 == 0 ? 10 : 20;
         application.changeSettings(settings);
     }},
    {"MyRecords", MyRecordsFile::FILE_NAME, "My levels' records file", "Records of your own levels",
     "starting with empty records for your own levels", "Old records of your own levels could not be read",
     [](const std::string& path, int version)
     {
         // As with the records: one record in version 0, two in version 1.
         MyRecordsFile::Table table{{"bridge.lvl", Records::Best{12.25, 3}}};
         if (version == 1)
             table = {{"bridge.lvl", Records::Best{11.5, 2}}, {"tower.lvl", Records::Best{40.125, 7}}};
         return MyRecordsFile(path).write(table);
     },
     [](Application& application) { application.loadMyRecords(); },
     [](Application& application, int step)
     { application.addMyFinish("level" + std::to_string(step) + ".lvl", 10.0, 0, 0); }},
};

class PlayerFileTest : public ::testing::TestWithParam<PlayerFile>
{
protected:
    void SetUp() override
    {
        // The folder is removed only after the engine has ended.
        temporary = std::make_unique<testing_support::TempDirectory>();
        folder = temporary->path();
        path = folder + tessel::DIRECTORY_SEPARATOR + GetParam().fileName;
        tessel::Settings settings;
        testing_support::initEngine(settings);
        tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", folder});
        ASSERT_TRUE(tessel::theEngine().init(settings));
    }
    void TearDown() override
    {
        tessel::theEngine().end();
        temporary.reset();
    }

    std::unique_ptr<testing_support::TempDirectory> temporary;
    std::string folder;
    std::string path;
};
} // namespace

TEST_P(PlayerFileTest, OneWithoutReadPermissionIsSetAsideBeforeTheFirstWrite)
{
    const PlayerFile& file = GetParam();
    ASSERT_TRUE(file.write(path, 0));
    const std::string old = readText(path);
    ASSERT_FALSE(old.empty());
    // With no permission bits left, opening the file for reading fails with Permission denied.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);

    const auto run = testing_support::runUnprivileged(
        folder,
        [&]
        {
            Application application;
            file.load(application);
            // Loading gives exactly one notice: the file's unreadable notice.
            EXPECT_EQ(application.getNotices().take(), std::vector<std::string>{file.unreadableNotice});
            // Still there until something is stored.
            EXPECT_TRUE(std::filesystem::exists(path));
            // The first store moves the unreadable file aside and then writes, with no notice.
            file.change(application, 0);
            EXPECT_TRUE(application.getNotices().empty());
        });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    const std::string head = std::string(file.kind) + " " + path;
    // Two lines name the file: the first when it is loaded, the second when it is set aside at the
    // first store.
    EXPECT_EQ(linesAbout(run.log, path),
              head + " cannot be read (Permission denied); " + file.instead + ", and it is set aside as " +
                  path + ".unreadable before anything is saved over it\n" + head +
                  " could not be read (Permission denied); set aside as " + path + ".unreadable\n");

    // Gives back the read permission, so the set-aside file can be compared with the old text.
    ASSERT_EQ(chmod((path + ".unreadable").c_str(), 0644), 0);
    EXPECT_EQ(readText(path + ".unreadable"), old);
    // A new file holding the changed contents now stands at the path.
    EXPECT_NE(readText(path), old);
    EXPECT_FALSE(readText(path).empty());
}

TEST_P(PlayerFileTest, AReadOnlyFolderKeepsTheOldFileWithOneLineAndANotice)
{
    const PlayerFile& file = GetParam();
    ASSERT_TRUE(file.write(path, 0));
    const std::string old = readText(path);

    const auto run = testing_support::runUnprivileged(
        folder,
        [&]
        {
            // The folder is made read-only inside the child. The parent makes it writable again
            // afterwards, so the folder can be read and removed.
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
            Application application;
            file.load(application);
            file.change(application, 0);
            // Two failed stores give one notice and, as checked below, one log line: a failure is
            // said once.
            file.change(application, 1);
            EXPECT_EQ(application.getNotices().take(),
                      std::vector<std::string>{std::string(file.what) + " not saved: Permission denied"});
        });
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(linesAbout(run.log, path),
              "Failed to write " + path + ": Permission denied; the old file is kept\n");
    EXPECT_EQ(readText(path), old);
    // No temporary file was left beside the kept file.
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{file.fileName});
}

TEST_P(PlayerFileTest, AnUnreadableFileThatCannotBeSetAsideIsNotWrittenOver)
{
    const PlayerFile& file = GetParam();
    ASSERT_TRUE(file.write(path, 0));
    const std::string old = readText(path);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);

    const auto run = testing_support::runUnprivileged(
        folder,
        [&]
        {
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
            Application application;
            file.load(application);
            // Drops the load's notice, so only the notices of the stores are checked.
            application.getNotices().take();
            file.change(application, 0);
            file.change(application, 1);
            EXPECT_EQ(application.getNotices().take(),
                      std::vector<std::string>{std::string(file.what) +
                                               " not saved: an unreadable old file is in the way"});
        });
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    const std::string log = linesAbout(run.log, path);
    // Skips the first line, which the load wrote.
    EXPECT_EQ(
        log.substr(log.find('\n') + 1),
        "Failed to write " + path +
            ": it could not be read (Permission denied) nor set aside (Permission denied); the old file is "
            "kept\n");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(readText(path), old);
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{file.fileName});
}

TEST_P(PlayerFileTest, AFullDiskKeepsTheOldFileWithOneLineAndANotice)
{
    const PlayerFile& file = GetParam();
    ASSERT_TRUE(file.write(path, 0));
    const std::string old = readText(path);

    // Files may grow to 5 bytes only: every write of ours runs out of room half-way, as on a full
    // disk, and the system says so (EFBIG) instead of stopping the process.
    const auto run = testing_support::runInChild(
        [&]
        {
            // Without this, a write past the size limit ends the process with SIGXFSZ.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are both 5 bytes, so the child cannot raise them again.
            const rlimit limit{5, 5};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            Application application;
            file.load(application);
            file.change(application, 0);
            file.change(application, 1);
            EXPECT_EQ(application.getNotices().take(),
                      std::vector<std::string>{std::string(file.what) + " not saved: File too large"});
        });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(linesAbout(run.log, path),
              "Failed to write " + path + ": File too large; the old file is kept\n");
    EXPECT_EQ(readText(path), old);
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{file.fileName});
}

TEST_P(PlayerFileTest, ALinkedFileStaysALinkAndItsTargetTakesTheNewContents)
{
    const PlayerFile& file = GetParam();
    // Makes path a link to a regular file elsewhere and returns that target's path.
    const std::string target =
        testing_support::makePathKind(testing_support::PathKind::LINK_TO_REGULAR, path, "");
    ASSERT_TRUE(file.write(target, 0));
    // How the link looks before the write, to compare with afterwards.
    const std::string link = testing_support::describePath(path);
    const std::string old = readText(path);
    ASSERT_FALSE(old.empty());

    const auto run = testing_support::runInChild(
        [&]
        {
            Application application;
            file.load(application);
            file.change(application, 0);
            EXPECT_TRUE(application.getNotices().empty());
        });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    // A write through a link is not a failure, so no line names the path.
    EXPECT_EQ(linesAbout(run.log, path), "");
    // The link is still the same link, not replaced by a regular file.
    EXPECT_EQ(testing_support::describePath(path), link);
    EXPECT_NE(readText(target), old);
    EXPECT_FALSE(readText(target).empty());
    // The temporary file went beside the target, and from there over it.
    EXPECT_EQ(folderNames(folder), (std::vector<std::string>{"kept", file.fileName}));
    EXPECT_EQ(folderNames(folder + "/kept"), std::vector<std::string>{file.fileName});
}

// Cases are named after each file's name field.
INSTANTIATE_TEST_SUITE_P(Files, PlayerFileTest, ::testing::ValuesIn(PLAYER_FILES),
                         [](const ::testing::TestParamInfo<PlayerFile>& info)
                         { return std::string(info.param.name); });

// A folder, a pipe or a device (a link to /dev/null) where a player's file belongs: never waited
// on, never written over, never lost.
class NotAFileTest : public ::testing::TestWithParam<std::tuple<PlayerFile, testing_support::PathCase>>
{
protected:
    void SetUp() override
    {
        temporary = std::make_unique<testing_support::TempDirectory>();
        folder = temporary->path();
        path = folder + tessel::DIRECTORY_SEPARATOR + file().fileName;
        tessel::Settings settings;
        testing_support::initEngine(settings);
        tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", folder});
        ASSERT_TRUE(tessel::theEngine().init(settings));
    }
    void TearDown() override
    {
        tessel::theEngine().end();
        temporary.reset();
    }
    // The player file and the kind of thing found in its place.
    const PlayerFile& file() const { return std::get<0>(GetParam()); }
    testing_support::PathKind kind() const { return std::get<1>(GetParam()).kind; }
    // The reason the log and the notices give for each kind. The default covers the link to a
    // device.
    std::string refusal() const
    {
        switch (kind())
        {
        case testing_support::PathKind::FOLDER:
            return "a folder, not a regular file";
        case testing_support::PathKind::PIPE:
            return "a pipe, not a regular file";
        default:
            return "a device, not a regular file";
        }
    }

    std::unique_ptr<testing_support::TempDirectory> temporary;
    std::string folder;
    std::string path;
};

// Found at the start: said in one line, read as missing, kept where it is until the first write
// moves it aside as any unreadable file.
TEST_P(NotAFileTest, FoundAtTheStartIsSaidAndSetAsideBeforeTheFirstWrite)
{
    // Put in place before the child starts, so the load finds it.
    testing_support::makePathKind(kind(), path, "");
    const std::string found = testing_support::describePath(path);
    const auto run = testing_support::runInChild(
        [&]
        {
            Application application;
            file().load(application);
            EXPECT_EQ(application.getNotices().take(), std::vector<std::string>{file().unreadableNotice});
            // Loading leaves it where it is.
            EXPECT_EQ(testing_support::describePath(path), found);
            file().change(application, 0);
            EXPECT_TRUE(application.getNotices().empty());
        });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    const std::string head = std::string(file().kind) + " " + path;
    EXPECT_EQ(linesAbout(run.log, path),
              head + " cannot be read (" + refusal() + "); " + file().instead + ", and it is set aside as " +
                  path + ".unreadable before anything is saved over it\n" + head + " could not be read (" +
                  refusal() + "); set aside as " + path + ".unreadable\n");
    // What is moved aside is the same thing, unchanged.
    EXPECT_EQ(testing_support::describePath(path + ".unreadable"), found);
    // A regular file now stands at the path.
    EXPECT_EQ(testing_support::describePath(path), "a file");
}

// Put in place after the start: the write is refused with one line and a notice, and it stays.
TEST_P(NotAFileTest, PutInPlaceInPlayIsNotWrittenOver)
{
    const auto run = testing_support::runInChild(
        [&]
        {
            Application application;
            file().load(application);
            // Made only after the load, which found no file. The stores then meet something that
            // was not there at the start.
            testing_support::makePathKind(kind(), path, "");
            file().change(application, 0);
            file().change(application, 1);
            EXPECT_EQ(application.getNotices().take(),
                      std::vector<std::string>{std::string(file().what) + " not saved: " + refusal()});
        });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(linesAbout(run.log, path),
              "Failed to write " + path + ": " + refusal() + "; the old file is kept\n");
    // The thing put in place is still there as it was.
    const std::string expected = kind() == testing_support::PathKind::LINK_TO_DEVICE ? "a link to /dev/null"
                                 : kind() == testing_support::PathKind::PIPE         ? "a pipe"
                                                                                     : "a folder";
    EXPECT_EQ(testing_support::describePath(path), expected);
}

INSTANTIATE_TEST_SUITE_P(
    FilesAndKinds, NotAFileTest,
    ::testing::Combine(::testing::ValuesIn(PLAYER_FILES),
                       ::testing::Values(testing_support::PathCase{"Folder",
                                                                   testing_support::PathKind::FOLDER},
                                         testing_support::PathCase{"Pipe", testing_support::PathKind::PIPE},
                                         testing_support::PathCase{
                                             "LinkToDevice", testing_support::PathKind::LINK_TO_DEVICE})),
    [](const auto& info)
    { return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name; });

// Under the sanitizers each fork costs several times as much; the full third of a thousand per file
// runs in the ordinary build.
#if defined(__SANITIZE_ADDRESS__)
constexpr int KILL_TRIALS_PER_FILE = 100;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int KILL_TRIALS_PER_FILE = 100;
#else
// 334 kills per file for four files: 1336 in all.
constexpr int KILL_TRIALS_PER_FILE = 334;
#endif
#else
constexpr int KILL_TRIALS_PER_FILE = 334;
#endif

// Writers of each file killed with SIGKILL at random points: every read afterwards finds the old
// or the new contents, whole; the temporary files the kills leave are removed at the next start.
TEST(PlayerFilesKillTest, KilledWritersLeaveTheOldOrTheNewFileNeverATornOne)
{
    testing_support::TempDirectory temporary;
    const std::string folder = temporary.path();
    // One file under test: its path, the text of each version, and how often each version was
    // found after a kill.
    struct Kept
    {
        const PlayerFile* file;
        std::string path;
        std::string versions[2];
        int seen[2] = {0, 0};
    };
    std::vector<Kept> kept;
    for (const auto& file : PLAYER_FILES)
    {
        Kept one{&file, folder + tessel::DIRECTORY_SEPARATOR + file.fileName, {}};
        // Writes version 1 first and version 0 last, recording each text. The file starts the
        // trials at version 0.
        for (int version : {1, 0})
        {
            ASSERT_TRUE(file.write(one.path, version));
            one.versions[version] = readText(one.path);
        }
        // With equal texts, a read could not tell old from new.
        ASSERT_NE(one.versions[0], one.versions[1]);
        kept.push_back(one);
    }

    // A fixed seed, so the pauses repeat from run to run.
    std::mt19937 random(19);
    // A pause of 0 to 2000 microseconds between the child's start and its kill.
    std::uniform_int_distribution<int> pause(0, 2000);
    for (int trial = 0; trial < KILL_TRIALS_PER_FILE * static_cast<int>(kept.size()); ++trial)
    {
        // The trials go round the files in turn.
        Kept& one = kept[static_cast<std::size_t>(trial) % kept.size()];
        int started[2];
        // The child writes one byte here once it runs, so the kill never lands before the child
        // has started.
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Says it runs, then writes until killed; a failed write ends it with a status the
            // parent sees.
            close(started[0]);
            const char ready = 1;
            if (write(started[1], &ready, 1) != 1)
                _exit(2);
            for (;;)
                if (!one.file->write(one.path, 1) || !one.file->write(one.path, 0))
                    _exit(1);
        }
        // With its own write end closed, the parent's read sees end of file if the child dies
        // before writing, instead of waiting.
        close(started[1]);
        // The kill lands while the child writes, not while it is still being made.
        char ready = 0;
        ASSERT_EQ(read(started[0], &ready, 1), 1);
        close(started[0]);
        usleep(static_cast<useconds_t>(pause(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Only SIGKILL may end the child. Exiting on its own means a write failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << one.file->name << " writer stopped on its own in trial " << trial;

        const std::string text = readText(one.path);
        // A file that is neither version was torn.
        const bool isOld = text == one.versions[0];
        ASSERT_TRUE(isOld || text == one.versions[1])
            << one.file->name << ", trial " << trial << " left: " << text;
        ++one.seen[isOld ? 0 : 1];
    }
    for (const auto& one : kept)
        std::printf("%s: %d old, %d new files after %d kills\n", one.file->name, one.seen[0], one.seen[1],
                    one.seen[0] + one.seen[1]);

    // The readers take what is left as it is: nothing set aside as damaged.
    const auto level = SaveFile(kept[0].path).read();
    EXPECT_TRUE(level == 3U || level == 4U);
    RecordsFile::Table table;
    EXPECT_EQ(RecordsFile::parse(readText(kept[1].path), table), "");
    const auto settings = SettingsFile(kept[2].path).read();
    EXPECT_TRUE(settings == settingsVersion(0) || settings == settingsVersion(1));
    MyRecordsFile::Table myTable;
    EXPECT_EQ(MyRecordsFile::parse(readText(kept[3].path), myTable), "");

    // Removes temporary files left by killed writers that are not among the save folder's own
    // files, and returns what it removed.
    const auto strays = tessel::FileSystem::removeStrayTemporaries(folder, Application::getSaveFolderFiles());
    std::printf("%zu temporary files left by the kills, removed\n", strays.size());
    // Only the four player files are left.
    EXPECT_EQ(folderNames(folder), (std::vector<std::string>{MyRecordsFile::FILE_NAME, RecordsFile::FILE_NAME,
                                                             SaveFile::FILE_NAME, SettingsFile::FILE_NAME}));
}
#endif
