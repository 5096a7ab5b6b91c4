/*
 * Plays the events of a small bank through the audio system into an offline output, then checks
 * the rendered samples and the reported playback states. SetUp creates a system with 32 channels,
 * writes six PCM events with BankWriter to a scratch file and loads it. Each test then makes
 * instances by GUID, gives commands and reads blocks. render pulls one block and then runs the
 * system's update, so states read afterwards reflect that block; heard first drops LATENCY frames,
 * so its block starts where the commands took effect. Blocks are interleaved stereo: frame f is at
 * 2f (left) and 2f + 1 (right).
 */
#include "support/AudioBanks.h"

#include "tessel/audio/BankWriter.h"
#include "tessel/audio/Mixer.h"
#include "tessel/audio/OfflineOutput.h"
#include "tessel/audio/System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tessel::audio;
using testing_support::constantSamples;
using testing_support::pcmEvent;
using testing_support::rampSamples;
using testing_support::sineSamples;

namespace
{
const char* const SHOT = "{00000000-0000-0000-0000-000000000001}";
const char* const LOOP = "{00000000-0000-0000-0000-000000000002}";
const char* const RISING = "{00000000-0000-0000-0000-000000000003}";
const char* const FADING = "{00000000-0000-0000-0000-000000000004}";
const char* const SLIDE = "{00000000-0000-0000-0000-000000000005}";
const char* const LOUD = "{00000000-0000-0000-0000-000000000006}";

// Length of the start and stop ramp; level checks skip this many frames so the ramp is not
// measured.
constexpr int32_t DECLICK = Mixer::RAMP_FRAMES;
// Frames of output that lag behind a command; heard() renders and drops this many before the block
// it returns.
const int32_t LATENCY = testing_support::mixerLatencyFrames();

// Largest absolute sample over both channels from firstFrame on, hence the start index 2 *
// firstFrame. It stays exactly 0 for an empty or silent block, which lets tests compare it with
// 0.0F.
float peak(const std::vector<float>& block, std::size_t firstFrame = 0)
{
    float result = 0.0F;
    for (std::size_t i = 2 * firstFrame; i < block.size(); ++i)
        result = std::max(result, std::fabs(block[i]));
    return result;
}

// Counts sign changes on the left channel only, stepping two samples at a time; a sample of
// exactly 0 counts as non-negative. A sine gives about two crossings per cycle, so 50 cycles read
// as about 100.
int zeroCrossings(const std::vector<float>& block)
{
    int crossings = 0;
    for (std::size_t i = 2; i < block.size(); i += 2)
        crossings += (block[i - 2] < 0.0F) != (block[i] < 0.0F) ? 1 : 0;
    return crossings;
}

class EventPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Thirty-two channels: the crowd test depends on this number when it counts which
        // instances keep playing.
        ASSERT_EQ(OK, System::create(system, INTERFACE_VERSION));
        ASSERT_EQ(OK, system->initialize(32, output));

        ParameterDefinition speed;
        speed.name = "Speed";
        speed.volumeAtMinimum = 0.2F;
        speed.pitchAtMinimum = 0.5F;
        BankEntry slide = pcmEvent(SLIDE, sineSamples(4800, 1000.0F, 0.5F), true);
        slide.event.parameters.push_back(speed);

        // SHOT plays 2000 frames of 0.5 at event volume 0.5, so 0.25. LOOP repeats a 1000-frame
        // ramp, RISING is one 4800-frame ramp, and FADING holds 0.5 with a 0.1 s fade-out. LOUD
        // holds 0.9 for 48000 frames to overload the mix.
        const std::vector<BankEntry> entries = {
            pcmEvent(SHOT, constantSamples(2000, 0.5F), false, 0.5F),
            pcmEvent(LOOP, rampSamples(1000, 0.5F), true),
            pcmEvent(RISING, rampSamples(4800, 0.5F)),
            pcmEvent(FADING, constantSamples(4800, 0.5F), true, 1.0F, 0.1F),
            slide,
            pcmEvent(LOUD, constantSamples(48000, 0.9F)),
        };
        const auto path = testing_support::writeScratchFile("playback.bank", BankWriter::write(entries));
        ASSERT_EQ(OK, system->loadBankFile(path));
    }

    // Uses EXPECT rather than ASSERT because the function returns a value; on failure it returns a
    // default instance, whose calls answer ERR_INVALID_HANDLE.
    EventInstance make(const char* guid)
    {
        EventDescription description;
        EXPECT_EQ(OK, system->getEventByID(*Guid::parse(guid), description));
        EventInstance instance;
        EXPECT_EQ(OK, description.createInstance(instance));
        return instance;
    }

    // One block through the offline output, then the frame's update, as the game does it.
    std::vector<float> render(int32_t frames)
    {
        auto block = output->render(frames);
        EXPECT_EQ(OK, system->update());
        return block;
    }

    // What is heard of the commands given since the last block: the look-ahead's worth of earlier
    // sound comes out first, then `frames` frames that begin where the commands took effect.
    std::vector<float> heard(int32_t frames)
    {
        output->render(LATENCY);
        return render(frames);
    }

    // Ignores the call's result, and reports PLAYBACK_STOPPED if the call leaves state unchanged.
    static PlaybackState stateOf(const EventInstance& instance)
    {
        PlaybackState state = PLAYBACK_STOPPED;
        instance.getPlaybackState(state);
        return state;
    }

    std::shared_ptr<OfflineOutput> output =
        std::make_shared<OfflineOutput>(testing_support::TEST_SAMPLE_RATE);
    std::shared_ptr<System> system;
};

TEST_F(EventPlayback, SamplesComeOutAtTheEventLevelOnBothChannels)
{
    EventInstance shot = make(SHOT);
    ASSERT_EQ(PLAYBACK_STOPPED, stateOf(shot));
    ASSERT_EQ(OK, shot.start());
    // start() only queues the command: the state stays STARTING until a block has been rendered
    // and update() has run.
    EXPECT_EQ(PLAYBACK_STARTING, stateOf(shot));

    const auto block = heard(1000);
    EXPECT_EQ(PLAYBACK_PLAYING, stateOf(shot));
    // 0.5 in the bank times the event volume 0.5, after the short start ramp.
    for (int32_t frame = DECLICK; frame < 1000; ++frame)
    {
        ASSERT_NEAR(0.25F, block[2 * frame], 1e-4F) << "frame " << frame;
        ASSERT_NEAR(0.25F, block[2 * frame + 1], 1e-4F) << "frame " << frame;
    }
    EXPECT_LT(std::fabs(block[0]), 0.01F) << "starts from silence, without a click";
}

TEST_F(EventPlayback, StartingAgainRestartsFromTheBeginning)
{
    EventInstance ramp = make(RISING);
    ramp.start();
    const auto first = heard(1000);
    // RISING at frame f reads 0.5 * f / 4800, so frame 900 reads 0.09375.
    EXPECT_NEAR(0.5F * 900 / 4800, first[2 * 900], 1e-3F);

    // A second start on a playing instance returns it to STARTING and begins again from frame 0
    // rather than playing on.
    ramp.start();
    EXPECT_EQ(PLAYBACK_STARTING, stateOf(ramp));
    const auto second = heard(1000);
    EXPECT_EQ(PLAYBACK_PLAYING, stateOf(ramp));
    // Past the crossfade only the new play is heard, at its own beginning.
    for (const int32_t frame : {2 * DECLICK, 300, 900})
        EXPECT_NEAR(0.5F * static_cast<float>(frame) / 4800, second[2 * frame], 1e-3F) << "frame " << frame;
}

TEST_F(EventPlayback, FadeOutReachesSilenceWithinTheFadeTime)
{
    EventInstance fading = make(FADING);
    fading.start();
    render(1000);
    // Stop with fade-out leaves the instance STOPPING, not STOPPED, while the fade runs.
    ASSERT_EQ(OK, fading.stop(STOP_ALLOWFADEOUT));
    EXPECT_EQ(PLAYBACK_STOPPING, stateOf(fading));

    // The fade lasts 0.1 s = 4800 frames: halfway it is about half as loud, and still stopping.
    const auto firstHalf = heard(2400);
    // Frame 0 is still at full level 0.5, and frame 2399 is halfway through the 4800-frame fade at
    // 0.25.
    EXPECT_NEAR(0.5F, firstHalf[0], 0.01F);
    EXPECT_NEAR(0.25F, firstHalf[2 * 2399], 0.01F);
    for (std::size_t i = 2; i < firstHalf.size(); i += 2)
        ASSERT_LE(firstHalf[i], firstHalf[i - 2] + 1e-6F) << "the level only falls";
    EXPECT_EQ(PLAYBACK_STOPPING, stateOf(fading));

    const auto secondHalf = render(2400);
    EXPECT_LT(std::fabs(secondHalf[2 * 2399]), 1e-3F);
    EXPECT_EQ(PLAYBACK_STOPPED, stateOf(fading));
    EXPECT_EQ(0.0F, peak(render(512)));
}

TEST_F(EventPlayback, ImmediateStopIsSilentInTheNextBlock)
{
    EventInstance loop = make(FADING);
    loop.start();
    render(1000);
    ASSERT_EQ(OK, loop.stop(STOP_IMMEDIATE));
    // Immediate stop reports STOPPED at once, unlike STOP_ALLOWFADEOUT, which passes through
    // STOPPING.
    EXPECT_EQ(PLAYBACK_STOPPED, stateOf(loop));
    // Only the short declick ramp remains, then nothing; the fade time of the event is ignored.
    EXPECT_EQ(0.0F, peak(heard(512), DECLICK));
    EXPECT_EQ(0.0F, peak(render(512)));
}

TEST_F(EventPlayback, ReleasedOneShotPlaysToItsEndThenItsHandleIsInvalid)
{
    EventInstance shot = make(SHOT);
    shot.start();
    // Releasing a playing one-shot does not stop it; the handle stays usable until the sound ends.
    ASSERT_EQ(OK, shot.release());
    const auto first = heard(1000);
    EXPECT_EQ(PLAYBACK_PLAYING, stateOf(shot));
    EXPECT_NEAR(0.25F, first[2 * 999], 1e-4F);

    const auto second = render(2000);
    // Frame 990 of this block is sound frame 1990, still inside the 2000-frame sound; from block
    // frame 1000 the sound is over and the output must be exactly silent.
    EXPECT_NEAR(0.25F, second[2 * 990], 1e-4F) << "the rest of the event still plays";
    EXPECT_EQ(0.0F, peak(second, 1000));

    PlaybackState state = PLAYBACK_PLAYING;
    // Once the released instance has finished and update has run, every call through the handle
    // answers ERR_INVALID_HANDLE and the system holds no instance.
    EXPECT_EQ(ERR_INVALID_HANDLE, shot.getPlaybackState(state));
    EXPECT_EQ(ERR_INVALID_HANDLE, shot.start());
    EXPECT_EQ(ERR_INVALID_HANDLE, shot.stop(STOP_IMMEDIATE));
    EXPECT_EQ(0U, system->getInstanceCount());
}

TEST_F(EventPlayback, StopThroughAReleasedHandleStillStopsIt)
{
    EventInstance loop = make(FADING);
    loop.start();
    render(256);
    loop.release();
    EXPECT_EQ(OK, loop.stop(STOP_ALLOWFADEOUT));
    // Renders past the 4800-frame fade, so the instance finishes and its released handle becomes
    // invalid.
    render(4800 + 256);
    EXPECT_FALSE(loop.isValid());
    EXPECT_EQ(0.0F, peak(render(256)));
}

TEST_F(EventPlayback, LoopingEventLoopsSeamlesslyUntilStopped)
{
    EventInstance loop = make(LOOP);
    loop.start();
    // 5500 frames cover frame 999 of the fifth pass (999 + 4 * 1000 = 4999).
    const auto block = heard(5500);
    EXPECT_EQ(PLAYBACK_PLAYING, stateOf(loop));
    // A 1000-frame ramp: every pass repeats the first, without a gap.
    for (const int32_t frame : {100, 500, 999})
    {
        for (int32_t pass = 1; pass < 5; ++pass)
            ASSERT_NEAR(block[2 * frame], block[2 * (frame + 1000 * pass)], 1e-4F)
                << frame << " pass " << pass;
    }
    EXPECT_GT(peak(render(1000)), 0.4F);
}

TEST_F(EventPlayback, SpeedParameterChangesVolumeAndPitch)
{
    EventInstance slide = make(SLIDE);
    ParameterInstance speed;
    ASSERT_EQ(OK, slide.getParameter("Speed", speed));
    ParameterInstance missing;
    EXPECT_EQ(ERR_PARAMETER_NOT_FOUND, slide.getParameter("Pitch", missing));

    ASSERT_EQ(OK, speed.setValue(0.0F));
    slide.start();
    // Drops the latency and the ramp, so the next block is measured at the settled level and
    // pitch.
    heard(DECLICK);
    const auto slow = render(4800);

    ASSERT_EQ(OK, speed.setValue(1.0F));
    heard(DECLICK);
    const auto fast = render(4800);

    // 0.5 amplitude times 0.2 at rest, times 1 at full speed; 1 kHz at half pitch, then at full pitch.
    EXPECT_NEAR(0.1F, peak(slow), 0.01F);
    EXPECT_NEAR(0.5F, peak(fast), 0.01F);
    // 4800 frames are 0.1 s here: 50 cycles of 500 Hz give about 100 crossings, and 100 cycles of
    // 1 kHz give about 200.
    EXPECT_NEAR(100, zeroCrossings(slow), 2);
    EXPECT_NEAR(200, zeroCrossings(fast), 2);

    EXPECT_EQ(OK, speed.setValue(7.0F)) << "values are clamped into the range";
    float value = 0.0F;
    speed.getValue(value);
    EXPECT_EQ(1.0F, value);
    // NaN cannot be clamped and is refused.
    EXPECT_EQ(ERR_INVALID_PARAM, speed.setValue(std::nanf("")));
}

TEST_F(EventPlayback, MoreStartsThanChannelsNeitherCrashNorClipAndSpareTheMusic)
{
    EventInstance music = make(LOOP);
    music.start();
    std::vector<EventInstance> crowd;
    // 33 effects plus the music ask for 34 voices on 32 channels, and their 0.9 levels together
    // would go far past full scale.
    for (int i = 0; i < 33; ++i)
    {
        crowd.push_back(make(LOUD));
        crowd.back().start();
    }
    const auto block = render(4096);
    EXPECT_LE(peak(block), 1.0F);
    EXPECT_GT(peak(block, 1024), 0.5F) << "the limiter turns the crowd down, not off";

    EXPECT_EQ(PLAYBACK_PLAYING, stateOf(music));
    const auto playing =
        std::count_if(crowd.begin(), crowd.end(),
                      [](const EventInstance& shot) { return stateOf(shot) == PLAYBACK_PLAYING; });
    EXPECT_EQ(31, playing) << "32 channels: the music and the 31 newest effects";
    EXPECT_EQ(PLAYBACK_STOPPED, stateOf(crowd[0])) << "the oldest effect gave way";
}
TEST_F(EventPlayback, GroupVolumeScalesItsEventsOnlyPlayingOnesIncluded)
{
    constexpr int32_t MUSIC_GROUP = 1;
    ASSERT_EQ(OK, system->setEventGroup(*Guid::parse(FADING), MUSIC_GROUP));
    EventInstance music = make(FADING); // 0.5
    EventInstance shot = make(SHOT);    // 0.25, in the default group 0
    ASSERT_EQ(OK, music.start());
    ASSERT_EQ(OK, shot.start());
    heard(DECLICK);

    // Group 1 goes from 1 to 0.25, taking the music from 0.5 to 0.125. That drop of 0.375 must be
    // spread over DECLICK frames, so no step between frames exceeds 0.375 / DECLICK.
    ASSERT_EQ(OK, system->setGroupVolume(MUSIC_GROUP, 0.25F));
    const auto block = heard(DECLICK + 500);
    for (int32_t frame = 1; frame < DECLICK; ++frame)
        ASSERT_LE(std::fabs(block[2 * frame] - block[2 * (frame - 1)]), 0.375F / DECLICK + 1e-4F)
            << "a glide, not a click, at frame " << frame;
    EXPECT_NEAR(0.125F + 0.25F, block[2 * (DECLICK + 100)], 1e-3F);
    float volume = 0.0F;
    EXPECT_EQ(OK, system->getGroupVolume(MUSIC_GROUP, volume));
    EXPECT_EQ(0.25F, volume);
    EXPECT_EQ(OK, system->getGroupVolume(0, volume));
    EXPECT_EQ(1.0F, volume) << "the other group is untouched";

    // Group indices run from 0 to MAX_GROUPS - 1. Out-of-range indices and NaN volumes are
    // refused, while a volume that is too large is clamped.
    EXPECT_EQ(ERR_INVALID_PARAM, system->setGroupVolume(System::MAX_GROUPS, 0.5F));
    EXPECT_EQ(ERR_INVALID_PARAM, system->setGroupVolume(-1, 0.5F));
    EXPECT_EQ(ERR_INVALID_PARAM, system->setGroupVolume(0, std::nanf("")));
    EXPECT_EQ(ERR_INVALID_PARAM, system->setEventGroup(*Guid::parse(SHOT), System::MAX_GROUPS));
    EXPECT_EQ(OK, system->setGroupVolume(0, 7.0F));
    EXPECT_EQ(OK, system->getGroupVolume(0, volume));
    EXPECT_EQ(1.0F, volume) << "clamped to 0 ... 1";
}
} // namespace
