#include "sound/SoundManager.h"
#include "support/AudioBanks.h"

#include "tessel/audio/BankWriter.h"
#include "tessel/audio/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace tessel::audio;

namespace
{
const char* const NO_DEVICE = "No audio device";

int countLines(const std::string& text, const std::string& start)
{
    int count = 0;
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        ++count;
    return count;
}

PlaybackState stateOf(const EventInstance& instance)
{
    PlaybackState state = PLAYBACK_STOPPED;
    instance.getPlaybackState(state);
    return state;
}

// Everything that opens the platform's device lives in this one test, because what it checks
// is process-wide: the log line is said once, and the manager is made once.
TEST(DeviceFallback, WithoutADeviceSoundIsSilentSaysSoOnceAndStillAdvances)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const char* const shot = "{00000000-0000-0000-0000-0000000000aa}";
    const auto bank = testing_support::writeScratchFile(
        "fallback.bank",
        BankWriter::write({testing_support::pcmEvent(shot, testing_support::constantSamples(480, 0.5F))}));

    ::testing::internal::CaptureStderr();
    std::shared_ptr<System> first;
    ASSERT_EQ(OK, System::create(first, INTERFACE_VERSION));
    EXPECT_EQ(OK, first->initialize(32));
    std::shared_ptr<System> second;
    ASSERT_EQ(OK, System::create(second, INTERFACE_VERSION));
    EXPECT_EQ(OK, second->initialize(32));
    SoundManager& manager = SoundManager::getInstance();
    EXPECT_EQ(&manager, &SoundManager::getInstance());
    EXPECT_EQ(1, countLines(::testing::internal::GetCapturedStderr(), NO_DEVICE));

    // The silent output keeps time: a 10 ms one-shot starts, plays and is freed.
    ASSERT_EQ(OK, first->loadBankFile(bank));
    EventDescription description;
    ASSERT_EQ(OK, first->getEventByID(*Guid::parse(shot), description));
    EventInstance instance;
    ASSERT_EQ(OK, description.createInstance(instance));
    instance.start();
    instance.release();
    for (int frame = 0; frame < 1000 && instance.isValid(); ++frame)
    {
        first->update();
        usleep(1000);
    }
    EXPECT_FALSE(instance.isValid());
    EXPECT_EQ(PLAYBACK_STOPPED, stateOf(instance));
}
} // namespace
