#include "support/AudioBanks.h"

#include "tessel/audio/BankWriter.h"
#include "tessel/audio/System.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessel::audio;

namespace
{
off_t fileSize(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

// SDL's disk driver is a real audio device that writes what it plays into a file, so the whole
// road through the platform output can be checked on the samples.
TEST(DeviceOutput, PlaysTheMixThroughTheSdlDevice)
{
    const std::string capture = testing_support::scratchFolder() + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    const char* const tone = "{00000000-0000-0000-0000-0000000000bb}";
    const auto bank = testing_support::writeScratchFile(
        "device.bank", BankWriter::write({testing_support::pcmEvent(
                           tone, testing_support::constantSamples(4800, 0.5F), true, 0.5F)}));

    std::shared_ptr<System> system;
    ASSERT_EQ(OK, System::create(system, INTERFACE_VERSION));
    ASSERT_EQ(OK, system->initialize(32));
    ASSERT_EQ(OK, system->loadBankFile(bank));
    EventDescription description;
    ASSERT_EQ(OK, system->getEventByID(*Guid::parse(tone), description));
    EventInstance instance;
    ASSERT_EQ(OK, description.createInstance(instance));
    instance.start();
    PlaybackState state = PLAYBACK_STARTING;
    for (int frame = 0; frame < 2000 && state != PLAYBACK_PLAYING; ++frame)
    {
        usleep(1000);
        system->update();
        instance.getPlaybackState(state);
    }
    EXPECT_EQ(PLAYBACK_PLAYING, state);
    // Let the device write a few more blocks (it runs at its own pace, slower on a busy machine).
    const off_t playingFrom = fileSize(capture);
    for (int wait = 0; wait < 5000 && fileSize(capture) < playingFrom + 64 * 1024; ++wait)
        usleep(1000);
    ASSERT_EQ(OK, system->release());

    std::ifstream file(capture, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    const std::size_t count = bytes.size() / sizeof(float);
    std::size_t atLevel = 0;
    for (std::size_t i = 0; i < count; ++i)
        atLevel += std::fabs(samples[i] - 0.25F) < 1e-4F ? 1 : 0;
    EXPECT_GT(atLevel, 8000U) << "of " << count << " samples written by the device";
}
} // namespace
