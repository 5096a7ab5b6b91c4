/*
 * Tests the effects and music volumes by mixing samples of constant level: a non-looping jump at
 * 0.4 for 4800 frames and looping menu music at 0.2. The banks go into a scratch folder that is
 * added to the engine's resource paths. Each test first renders the limiter's look-ahead and one
 * Mixer::RAMP_FRAMES start ramp, so the blocks it checks hold steady levels. Expected samples are
 * sums of level × volume, because at most the mix reaches 0.2 + 0.4 = 0.6, which passes the
 * limiter untouched.
 */
#include "sound/MusicTheme.h"
#include "sound/SoundEvents.h"
#include "support/AudioBanks.h"
#include "support/EngineFixture.h"
#include "support/SoundManagerProbe.h"

#include "tessel/audio/Mixer.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

using namespace tessel::audio;

namespace events = Grimvale::SoundEvents;

namespace
{
// The player's jump, an effect like any event that is not music.
constexpr float MUSIC_LEVEL = 0.2F;
// The jump's level. With the music it sums to 0.6 at most.
constexpr float EFFECT_LEVEL = 0.4F;
// The jump lasts this many frames. After that only the music is heard.
constexpr int32_t EFFECT_FRAMES = 4800;
constexpr int32_t MUSIC_FRAMES = 48000;

// Levels that pass the limiter untouched, so what comes out is exactly the mix.
class SoundVolumes : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        const std::string folder = testing_support::scratchFolder() + "/volumes";
        mkdir(folder.c_str(), 0755);
        testing_support::writeScratchFile("volumes/Master Bank.bank", BankWriter::write({}));
        const auto effect = testing_support::pcmEvent(
            events::JUMP, testing_support::constantSamples(EFFECT_FRAMES, EFFECT_LEVEL), false);
        testing_support::writeScratchFile("volumes/sounds.bank", BankWriter::write({effect}));
        const auto music = testing_support::pcmEvent(
            MusicTheme::menu().toString(), testing_support::constantSamples(MUSIC_FRAMES, MUSIC_LEVEL), true);
        testing_support::writeScratchFile("volumes/background.bank", BankWriter::write({music}));
        tessel::theEngine().getFileSystem()->addResourcePath(folder);
    }
};

TEST_F(SoundVolumes, EffectsAtHalfPlayAtHalfWhileTheMusicStaysWhole)
{
    testing_support::SoundManagerProbe manager;
    // Set before anything plays, so the jump starts at half volume.
    manager.setEffectsVolume(0.5F);
    manager.playMusic(MusicTheme::menu());
    manager.playSound(*Guid::parse(events::JUMP));
    // Past the limiter's look-ahead and the start ramp: the steady levels.
    manager.render(testing_support::mixerLatencyFrames() + Mixer::RAMP_FRAMES);
    const auto both = manager.render(1000);
    for (const int32_t frame : {0, 500, 999})
    {
        // 0.2 + 0.5 × 0.4 = 0.4, in the left sample of each checked frame. The next line checks
        // that the right sample matches.
        EXPECT_NEAR(MUSIC_LEVEL + 0.5F * EFFECT_LEVEL, both[2 * frame], 1e-3F) << "frame " << frame;
        EXPECT_NEAR(both[2 * frame], both[2 * frame + 1], 1e-6F);
    }

    // Renders the jump's full length, so it is over before the next block.
    manager.render(EFFECT_FRAMES);
    const auto musicAlone = manager.render(1000);
    EXPECT_NEAR(MUSIC_LEVEL, musicAlone[500 * 2], 1e-3F) << "the music stays at its whole level";
}

TEST_F(SoundVolumes, MusicVolumeChangedWhilePlayingGlidesToItsNewLevel)
{
    testing_support::SoundManagerProbe manager;
    manager.playMusic(MusicTheme::menu());
    // One more second on top of the look-ahead and the start ramp: the music is at its steady 0.2.
    manager.render(testing_support::mixerLatencyFrames() + Mixer::RAMP_FRAMES + 1000);

    // Changed while the music plays, so the music must glide from 0.2 down to 0.1 over a ramp
    // rather than drop.
    manager.setMusicVolume(0.5F);
    manager.playSound(*Guid::parse(events::JUMP));
    manager.render(testing_support::mixerLatencyFrames());
    const auto change = manager.render(Mixer::RAMP_FRAMES + 1000);
    // The effect ramps in while the music ramps down: no step larger than the two ramps' slopes.
    const float largestStep = (MUSIC_LEVEL * 0.5F + EFFECT_LEVEL) / Mixer::RAMP_FRAMES + 1e-4F;
    for (int32_t frame = 1; frame < Mixer::RAMP_FRAMES + 1000; ++frame)
        ASSERT_LE(std::fabs(change[2 * frame] - change[2 * (frame - 1)]), largestStep) << "frame " << frame;
    // 500 frames after the ramps: music at 0.5 × 0.2 = 0.1 plus the jump at its whole 0.4 makes
    // 0.5.
    EXPECT_NEAR(0.5F * MUSIC_LEVEL + EFFECT_LEVEL, change[2 * (Mixer::RAMP_FRAMES + 500)], 1e-3F)
        << "the effects keep their whole level";
}
} // namespace
