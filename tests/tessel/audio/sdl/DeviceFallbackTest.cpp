/*
 * Checks that without a usable audio driver, two audio systems still start and the missing device
 * is reported on stderr only once. The sound manager is made once, and a released short one-shot
 * is still played through and freed on the silent output. These facts are process-wide, so the
 * checks run in a child process started by a death test. The child collects failed checks as text
 * and exits with 0 only when there are none.
 */
#include "sound/SoundManager.h"
#include "support/AudioBanks.h"

#include "tessel/audio/BankWriter.h"
#include "tessel/audio/System.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tessel::audio;

namespace
{
// Matched as a substring of the captured stderr, so any line containing it counts.
const char* const NO_DEVICE = "No audio device";

int countLines(const std::string& text, const std::string& start)
{
    int count = 0;
    // Each search resumes one past the last match, so overlapping matches are counted separately.
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        ++count;
    return count;
}

// The state stays PLAYBACK_STOPPED if the call does not write it; the call's return code is
// ignored.
PlaybackState stateOf(const EventInstance& instance)
{
    PlaybackState state = PLAYBACK_STOPPED;
    instance.getPlaybackState(state);
    return state;
}

// What is checked here is process-wide (the log line is said once per process, the manager is
// made once), so the checks run in a fresh process of their own and report what went wrong.
std::string checkSilentFallback()
{
    std::string problems;
    // Records each failed check by its description instead of stopping, so one run reports every
    // problem.
    const auto expect = [&problems](bool holds, const char* what) {
        if (!holds)
            problems += std::string(what) + "\n";
    };
    // A driver name that does not exist leaves no device to open; it is set before any system is
    // created.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const char* const shot = "{00000000-0000-0000-0000-0000000000aa}";
    // The bank holds a single event of 480 constant samples, addressed by the id in shot.
    const auto bank = testing_support::writeScratchFile(
        "fallback.bank",
        BankWriter::write({testing_support::pcmEvent(shot, testing_support::constantSamples(480, 0.5F))}));

    ::testing::internal::CaptureStderr();
    std::shared_ptr<System> first;
    std::shared_ptr<System> second;
    // The && chain stops at the first failure, so initialize is never called on a system whose
    // create failed.
    const bool created = System::create(first, INTERFACE_VERSION) == OK && first->initialize(32) == OK &&
                         System::create(second, INTERFACE_VERSION) == OK && second->initialize(32) == OK;
    SoundManager& manager = SoundManager::getInstance();
    const bool sameManager = &manager == &SoundManager::getInstance();
    // The capture spans both system starts and both manager lookups, so a second notice from any
    // of them would be counted.
    const int lines = countLines(::testing::internal::GetCapturedStderr(), NO_DEVICE);
    expect(created, "two systems start without a device");
    expect(sameManager, "the sound manager is made once");
    expect(lines == 1, "the missing device is said once");
    // Without started systems the playback checks below cannot run.
    if (!created)
        return problems;

    // The silent output keeps time: a 10 ms one-shot starts, plays and is freed.
    EventDescription description;
    EventInstance instance;
    const Guid guid = *Guid::parse(shot);
    const bool started = first->loadBankFile(bank) == OK && first->getEventByID(guid, description) == OK &&
                         description.createInstance(instance) == OK && instance.start() == OK;
    expect(started, "a one-shot starts on the silent output");
    instance.release();
    // Updates for at most about a second (1000 rounds of 1 ms) and stops as soon as the released
    // instance is gone. Freeing depends on the silent output advancing through the samples.
    for (int frame = 0; frame < 1000 && instance.isValid(); ++frame)
    {
        first->update();
        usleep(1000);
    }
    expect(!instance.isValid(), "the released one-shot is freed");
    expect(stateOf(instance) == PLAYBACK_STOPPED, "the freed one-shot reads as stopped");
    return problems;
}

TEST(DeviceFallback, WithoutADeviceSoundIsSilentSaysSoOnceAndStillAdvances)
{
    // The threadsafe style re-runs the test binary for the child, so process-wide state starts
    // empty there.
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts the program afresh
    // The expected stderr pattern is empty, so the child's exit code alone decides the result; its
    // problem list is still printed for reading.
    EXPECT_EXIT(
        {
            const std::string problems = checkSilentFallback();
            std::fputs(problems.c_str(), stderr);
            std::exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
