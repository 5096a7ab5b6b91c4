/*
 * Tests how the sound manager changes, keeps and stops music by listening to what it renders. The
 * music used is one second of samples rising slowly from 0 to 0.5, so the level heard at a frame
 * shows how far into the track playback is. The fixture writes an empty master bank, an empty
 * sounds bank and a background bank holding only that looping music, with a fade, into a scratch
 * folder that it adds to the engine's resource paths. Rendered blocks are interleaved stereo, so
 * frame n's left sample sits at index 2 * n.
 */
#include "sound/SoundEvents.h"
#include "support/AudioBanks.h"
#include "support/EngineFixture.h"
#include "support/SoundManagerProbe.h"

#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tessel::audio;

namespace
{
const char* const MUSIC = Grimvale::SoundEvents::FOREST_MUSIC;
// The music's fade length in seconds, as the bank stores it.
constexpr float FADE_SECONDS = 0.05F;
// The same fade in frames, at the 48000 frames a second that MUSIC_FRAMES assumes: 0.05 × 48000 =
// 2400. If one of these two changes, the other must change with it.
constexpr int32_t FADE_FRAMES = 2400;
// One second of music, and also the length of the rise that rampAt follows.
constexpr int32_t MUSIC_FRAMES = 48000;

class MusicChange : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        const std::string folder = testing_support::scratchFolder() + "/music";
        mkdir(folder.c_str(), 0755);
        testing_support::writeScratchFile("music/Master Bank.bank", BankWriter::write({}));
        testing_support::writeScratchFile("music/sounds.bank", BankWriter::write({}));
        // A slow rise: the level tells how far into the music playback is.
        const auto music = testing_support::pcmEvent(MUSIC, testing_support::rampSamples(MUSIC_FRAMES, 0.5F),
                                                     true, 1.0F, FADE_SECONDS);
        testing_support::writeScratchFile("music/background.bank", BankWriter::write({music}));
        tessel::theEngine().getFileSystem()->addResourcePath(folder);
    }

    // The level the music has at a given frame of its own: rampAt(24000) = 0.5 × 24000 / 48000 =
    // 0.25, and rampAt(20000) ≈ 0.208.
    static float rampAt(int32_t frame) { return 0.5F * static_cast<float>(frame) / MUSIC_FRAMES; }
};

// Playing the music that is already playing does not carry on from where it is: the old play fades
// out while a new one starts from frame 0.
TEST_F(MusicChange, SameMusicAgainFadesTheOldOutAndStartsANewOneFromTheBeginning)
{
    testing_support::SoundManagerProbe manager;
    const Guid music = *Guid::parse(MUSIC);
    // Each checked block starts after the limiter's look-ahead, where the change is heard.
    const int32_t latency = testing_support::mixerLatencyFrames();
    manager.playMusic(music);
    // This first block only carries the look-ahead. Its samples are dropped so that the next block
    // starts where the music begins to be heard.
    manager.render(latency);
    const auto first = manager.render(24000);
    // Left sample of frame 20000: the rise is heard in place.
    EXPECT_NEAR(rampAt(20000), first[2 * 20000], 1e-3F);

    manager.playMusic(music);
    // Right after the second call, both plays are live instances.
    EXPECT_EQ(2U, manager.getSystem()->getInstanceCount()) << "the old music fades while the new one starts";
    manager.render(latency);
    const auto change = manager.render(FADE_FRAMES);
    // The old play (near 0.25 and falling) plus the new one from its start.
    EXPECT_NEAR(rampAt(24000) + rampAt(0), change[0], 0.01F);
    // By the last frame of the fade only the new play is left, at its frame 2399. The old play has
    // faded to nothing.
    EXPECT_NEAR(rampAt(FADE_FRAMES - 1), change[2 * (FADE_FRAMES - 1)], 0.01F);
    // Rendering the full fade is enough for the old instance to be freed.
    EXPECT_EQ(1U, manager.getSystem()->getInstanceCount()) << "the old music is freed once faded";

    const auto after = manager.render(1000);
    // Frame 500 of this block is the new play's frame 2400 + 500 = 2900. The tight tolerance shows
    // that the old play adds nothing any more.
    EXPECT_NEAR(rampAt(FADE_FRAMES + 500), after[2 * 500], 1e-3F);
}

// keepMusic leaves the same music playing where it is, but starts it when nothing plays. stopMusic
// forgets the music at once and lets the sound fade.
TEST_F(MusicChange, KeptMusicPlaysOnAndStoppedMusicFadesOut)
{
    testing_support::SoundManagerProbe manager;
    const Guid music = *Guid::parse(MUSIC);
    // Each checked block starts after the limiter's look-ahead, where the change is heard.
    const int32_t latency = testing_support::mixerLatencyFrames();
    manager.keepMusic(music);
    manager.render(latency);
    manager.render(24000);
    manager.keepMusic(music);
    // Keeping the same music adds no instance.
    EXPECT_EQ(1U, manager.getSystem()->getInstanceCount()) << "the same music is not started again";
    const auto kept = manager.render(1000);
    // 24000 frames have been rendered plus 500 into this block, so the kept play is at
    // rampAt(24500) ≈ 0.255. A restart would read near 0.
    EXPECT_NEAR(rampAt(24500), kept[2 * 500], 1e-3F);

    manager.stopMusic();
    // The manager's music is cleared at once, even though the sound is still fading.
    EXPECT_EQ(Guid(), manager.getMusicGuid());
    manager.render(latency);
    const auto fading = manager.render(FADE_FRAMES);
    // The fade starts from the level the music had, about 0.26, not from silence.
    EXPECT_GT(fading[0], 0.2F);
    EXPECT_NEAR(0.0F, fading[2 * (FADE_FRAMES - 1)], 0.01F);
    // A few frames past the fade, after which the instance must be gone.
    manager.render(64);
    EXPECT_EQ(0U, manager.getSystem()->getInstanceCount()) << "the stopped music is freed once faded";

    // Nothing playing: keeping the music starts it from its beginning.
    manager.keepMusic(music);
    // Keeping music when none is set makes it the current music again at once.
    EXPECT_EQ(music, manager.getMusicGuid());
    manager.render(latency);
    const auto started = manager.render(1000);
    // Frame 500 reads rampAt(500), so the music started from its beginning.
    EXPECT_NEAR(rampAt(500), started[2 * 500], 1e-3F);
}
} // namespace
