/*
 * Tests how the sound manager loads its three banks, the master bank first, and how it reports
 * failures in the log. Each test writes the banks into a folder of its own name under the scratch
 * folder and adds that folder to the engine's resource paths. Then it captures stderr around
 * building the manager or making events, and counts the failure lines. The log writes an identical
 * line that follows another only once and adds a note with the repeat count. Flushing the log
 * writes that note, which is why the counts come in pairs. The last test checks that updates
 * scheduled on engine frames end with the manager.
 */
#include "sound/SoundEvents.h"
#include "support/AudioBanks.h"
#include "support/EngineFixture.h"
#include "support/SoundManagerProbe.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tessel::audio;
using testing_support::SoundManagerProbe;

namespace events = Grimvale::SoundEvents;

namespace
{
// A well-formed guid that none of the banks written here holds.
const char* const UNKNOWN = "{01234567-89ab-cdef-0123-456789abcdef}";
// The text every failure line contains; countLines counts it.
const char* const FAILURE = "Failed to create FMO system: ";
// The note the log writes instead of a second identical line.
const char* const REPEATED_ONCE = "(last line repeated 1 more time)";

// Counts every place where start appears in text, not only at line starts. Each search begins one
// character past the last match, so "ab ab" holds "ab" twice.
int countLines(const std::string& text, const std::string& start)
{
    int count = 0;
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        ++count;
    return count;
}

// Banks in a folder of their own, found through the engine's file system like the game's.
class SoundManagerBanks : public testing_support::EngineFixture
{
protected:
    // Writes the sounds bank with the jump and the background bank with the looping forest music.
    // The master bank is written only when withMaster is set. The folder is then made one of the
    // engine's resource paths, so the manager finds the banks by name.
    void writeBanks(const std::string& folderName, bool withMaster)
    {
        const std::string folder = testing_support::scratchFolder() + "/" + folderName;
        std::filesystem::create_directories(folder);
        using testing_support::constantSamples;
        using testing_support::pcmEvent;
        const auto write = [&](const std::string& name, const std::vector<BankEntry>& entries)
        {
            const auto bytes = BankWriter::write(entries);
            testing_support::writeScratchFile(folderName + "/" + name, bytes);
        };
        if (withMaster)
            write("Master Bank.bank", {});
        // The jump is 4800 frames at a constant level of 0.5, a one-shot.
        write("sounds.bank", {pcmEvent(events::JUMP, constantSamples(4800, 0.5F))});
        write("background.bank",
              {pcmEvent(events::FOREST_MUSIC, constantSamples(4800, 0.25F), true, 1.0F, 0.05F)});
        tessel::theEngine().getFileSystem()->addResourcePath(folder);
    }

    // Dereferences the parsed guid unchecked, so only well-formed guid text may be passed.
    static Guid guid(const char* text) { return *Guid::parse(text); }
};

TEST_F(SoundManagerBanks, MissingMasterBankLogsOnceAndLoadsNeitherLaterBank)
{
    writeBanks("no-master", false);
    ::testing::internal::CaptureStderr();
    SoundManagerProbe manager;
    const std::string construction = ::testing::internal::GetCapturedStderr();
    // Building the manager logs exactly one failure, which names the missing master bank in
    // quotes.
    EXPECT_EQ(1, countLines(construction, FAILURE)) << construction;
    EXPECT_NE(std::string::npos, construction.find("Failed to create FMO system: File not found."));
    EXPECT_NE(std::string::npos, construction.find("\"Master Bank.bank\"")) << construction;

    ::testing::internal::CaptureStderr();
    // Loading stops at the missing master bank, so the events of the later banks are unknown.
    EXPECT_FALSE(manager.createEventInstance(guid(events::JUMP))) << "sounds.bank must not have been loaded";
    EXPECT_FALSE(manager.createEventInstance(guid(events::FOREST_MUSIC)))
        << "background.bank must not have been loaded";
    tessel::flushLog();
    // Two failures, one each: the log writes the same line once and counts the second.
    const std::string failures = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, countLines(failures, FAILURE)) << failures;
    // The two identical failures show up as one line plus one repeat note.
    EXPECT_EQ(1, countLines(failures, REPEATED_ONCE)) << failures;
}

TEST_F(SoundManagerBanks, DamagedBankIsNamedInItsOneLine)
{
    writeBanks("damaged", true);
    auto bytes = BankWriter::write(
        {testing_support::pcmEvent(events::JUMP, testing_support::constantSamples(4800, 0.5F))});
    // Flipping the lowest bit of the last byte leaves the bank's size as it is but breaks its
    // checksum, which the log reports as ERR_CHECKSUM.
    bytes.back() ^= 1;
    // Replaces the good sounds bank that writeBanks wrote with the damaged bytes.
    const std::string path = testing_support::writeScratchFile("damaged/sounds.bank", bytes);
    ::testing::internal::CaptureStderr();
    SoundManagerProbe manager;
    const std::string construction = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, countLines(construction, FAILURE)) << construction;
    EXPECT_NE(std::string::npos, construction.find(resultText(ERR_CHECKSUM))) << construction;
    // Named whole, in quotes; the folder separators are the platform's.
    EXPECT_NE(std::string::npos, construction.find("damaged")) << construction;
    EXPECT_NE(std::string::npos, construction.find("sounds.bank\"")) << construction;
    // The scratch path up to the test's folder follows a quote, so the log names the bank by its
    // whole path.
    EXPECT_NE(std::string::npos, construction.find("\"" + path.substr(0, path.find("damaged"))))
        << construction;
    // Loading stops at the damaged bank, so the background bank that comes after it is never read.
    EXPECT_FALSE(manager.createEventInstance(guid(events::FOREST_MUSIC)))
        << "background.bank comes after the damaged one";
}

TEST_F(SoundManagerBanks, UnknownEventLogsOnceAndGivesNull)
{
    writeBanks("all", true);
    ::testing::internal::CaptureStderr();
    SoundManagerProbe manager;
    // With all three banks whole, building the manager logs nothing.
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());

    // This jump instance is the one the count at the end expects.
    EXPECT_TRUE(manager.createEventInstance(guid(events::JUMP)));
    ::testing::internal::CaptureStderr();
    EventInstance unknown = manager.createEventInstance(guid(UNKNOWN));
    const std::string logged = ::testing::internal::GetCapturedStderr();
    // An unknown event gives a null instance, which tests false.
    EXPECT_FALSE(unknown);
    EXPECT_EQ(1, countLines(logged, FAILURE)) << logged;
    EXPECT_NE(std::string::npos, logged.find(resultText(ERR_EVENT_NOT_FOUND)));

    tessel::flushLog(); // the line above is said; the next failure is written again
    ::testing::internal::CaptureStderr();
    manager.playSound(guid(UNKNOWN));
    // playSound and playMusic each fail on the unknown guid with the same line, which the log
    // folds into one line and a note. Neither leaves an instance behind.
    manager.playMusic(guid(UNKNOWN));
    tessel::flushLog();
    const std::string failures = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, countLines(failures, FAILURE)) << failures;
    EXPECT_EQ(1, countLines(failures, REPEATED_ONCE)) << failures;
    EXPECT_EQ(1U, manager.getSystem()->getInstanceCount()) << "only the jump made above";
}

TEST_F(SoundManagerBanks, EngineFramesRunTheUpdateUntilTheManagerIsGone)
{
    writeBanks("scheduled", true);
    auto manager = std::make_unique<SoundManagerProbe>();
    // Hooks the manager's update onto the engine's frames.
    manager->scheduleUpdate();
    manager->playSound(guid(events::JUMP));
    EXPECT_EQ(1U, manager->getSystem()->getInstanceCount());

    // The released one-shot lasts 0.1 s; the frame after it has played frees it.
    manager->getOutput().render(4800 + 64);
    EXPECT_EQ(1U, manager->getSystem()->getInstanceCount());
    tessel::theEngine().run();
    // An engine run carries out the scheduled update, which frees the instance that has finished.
    EXPECT_EQ(0U, manager->getSystem()->getInstanceCount());

    // Destroying the manager must take its update off the engine's schedule before the next run.
    manager.reset();
    // A callback left scheduled would reach the freed manager here (the sanitizer run sees it).
    tessel::theEngine().run();
}

} // namespace
