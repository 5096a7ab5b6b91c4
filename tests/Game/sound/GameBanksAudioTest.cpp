#include "sound/SoundEvents.h"
#include "support/AudioChecks.h"

#include "support/TestPaths.h"
#include "tessel/audio/BankReader.h"
#include "tessel/audio/Mixer.h"
#include "tessel/audio/OfflineOutput.h"
#include "tessel/audio/System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>

using namespace tessel::audio;

namespace events = Grimvale::SoundEvents;

namespace
{
struct GameEvent
{
    const char* guid;
    bool loops;
};

constexpr int32_t RATE = 48000;

struct Theme
{
    const char* name;
    const char* guid;
};

// Every piece of music: the first level's, the menus', and the other level themes.
const Theme THEMES[] = {{"forest", events::FOREST_MUSIC},
                        {"menu", events::MENU_MUSIC},
                        {"caves", events::CAVES_MUSIC},
                        {"finale", events::FINALE_MUSIC},
                        {"peaks", events::PEAKS_MUSIC}};

void PrintTo(const Theme& theme, std::ostream* out)
{
    *out << theme.name;
}

bool isMusic(const char* guid)
{
    for (const auto& theme : THEMES)
        if (std::string(theme.guid) == guid)
            return true;
    return false;
}

// Every event the game plays; the wall slide and the lever trail loop, and so does the music.
const GameEvent GAME_EVENTS[] = {
    {events::FOREST_MUSIC, true},      {events::PLAYER_SPAWN, false},   {events::JUMP, false},
    {events::BOUNCE_JUMP, false},      {events::WALL_HIT, false},       {events::DEATH, false},
    {events::WALL_SLIDE, true},        {events::STEP, false},           {events::CHECKPOINT_LIT, false},
    {events::LEVER_PULLED, false},     {events::LEVER_TRAIL, true},     {events::OBJECT_BREAKS, false},
    {events::OBJECT_ACTIVATED, false}, {events::MENU_MUSIC, true},      {events::CAVES_MUSIC, true},
    {events::FINALE_MUSIC, true},      {events::LEVEL_FINISHED, false}, {events::DEATH_STING, false},
    {events::PEAKS_MUSIC, true},
};

float peak(const std::vector<float>& block)
{
    float result = 0.0F;
    for (const float sample : block)
        result = std::max(result, std::fabs(sample));
    return result;
}

// RMS in dBFS of the loudest window of `windowFrames` frames of the left channel.
double loudestWindowDb(const std::vector<float>& block, std::size_t windowFrames)
{
    const std::size_t frameCount = block.size() / 2;
    const std::size_t window = std::min(windowFrames, frameCount);
    double sum = 0.0;
    double loudest = 0.0;
    for (std::size_t frame = 0; frame < frameCount; ++frame)
    {
        sum += static_cast<double>(block[2 * frame]) * block[2 * frame];
        if (frame >= window)
            sum -= static_cast<double>(block[2 * (frame - window)]) * block[2 * (frame - window)];
        loudest = std::max(loudest, sum);
    }
    return 20.0 * std::log10(std::sqrt(loudest / static_cast<double>(window)) + 1e-12);
}

double rmsDb(const std::vector<float>& block, std::size_t firstFrame, std::size_t frameCount)
{
    double sum = 0.0;
    for (std::size_t frame = firstFrame; frame < firstFrame + frameCount; ++frame)
        sum += static_cast<double>(block[2 * frame]) * block[2 * frame];
    return 10.0 * std::log10(sum / static_cast<double>(frameCount) + 1e-24);
}

// The banks the build made, as the game loads them.
class GameBanks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(OK, System::create(system, INTERFACE_VERSION));
        ASSERT_EQ(OK, system->initialize(32, output));
        for (const char* name : {"Master Bank.bank", "sounds.bank", "background.bank"})
            ASSERT_EQ(OK, system->loadBankFile(testing_support::resourcesFolder() + "/" + name)) << name;
    }

    EventInstance start(const char* guid)
    {
        EventDescription description;
        EXPECT_EQ(OK, system->getEventByID(*Guid::parse(guid), description));
        EventInstance instance;
        EXPECT_EQ(OK, description.createInstance(instance));
        instance.start();
        return instance;
    }

    // What one event puts out alone, at its loudest: one-shots to their end, loops and the music
    // for `seconds`, the wall slide at full speed.
    std::vector<float> renderAlone(const GameEvent& gameEvent, double seconds)
    {
        EventInstance instance = start(gameEvent.guid);
        ParameterInstance speed;
        if (instance.getParameter("Speed", speed) == OK)
            speed.setValue(1.0F);
        std::vector<float> out;
        PlaybackState state = PLAYBACK_PLAYING;
        for (int block = 0; block < static_cast<int>(seconds * 10.0) && state != PLAYBACK_STOPPED; ++block)
        {
            const auto samples = output->render(RATE / 10);
            out.insert(out.end(), samples.begin(), samples.end());
            system->update();
            instance.getPlaybackState(state);
        }
        instance.stop(STOP_IMMEDIATE);
        instance.release();
        output->render(Mixer::RAMP_FRAMES);
        system->update();
        return out;
    }

    // The music event is at least a minute long, and at its loop point the wave moves no more
    // than it does anywhere around it.
    void expectSeamlessMinute(const char* guid)
    {
        std::vector<EventData> events;
        ASSERT_EQ(OK, BankReader::readFile(testing_support::resourcesFolder() + "/background.bank", events));
        const auto music =
            std::find_if(events.begin(), events.end(),
                         [guid](const EventData& event) { return event.guid == *Guid::parse(guid); });
        ASSERT_NE(events.end(), music);
        ASSERT_TRUE(music->loop);
        ASSERT_GE(music->frameCount, 60 * RATE);

        // Play up to 50 ms before the end, then 100 ms across the loop point.
        constexpr int32_t HALF = RATE / 20;
        EventInstance instance = start(guid);
        int64_t left = music->frameCount - HALF;
        while (left > 0)
        {
            const auto frames = static_cast<int32_t>(std::min<int64_t>(left, RATE));
            output->render(frames);
            left -= frames;
        }
        const auto seam = output->render(2 * HALF);

        for (const std::size_t channel : {0U, 1U})
        {
            SCOPED_TRACE(channel);
            const auto stepAt = [&seam, channel](std::size_t frame)
            { return std::fabs(seam[2 * frame + channel] - seam[2 * frame - 2 + channel]); };
            double meanStep = 0.0;
            double largestStep = 0.0;
            for (std::size_t frame = 1; frame < 2 * HALF; ++frame)
            {
                meanStep += stepAt(frame);
                if (frame != HALF)
                    largestStep = std::max(largestStep, static_cast<double>(stepAt(frame)));
            }
            meanStep /= 2 * HALF - 1;
            EXPECT_LE(stepAt(HALF), largestStep);
            EXPECT_LT(stepAt(HALF), 4.0 * meanStep);
        }
        EXPECT_NEAR(rmsDb(seam, 0, HALF), rmsDb(seam, HALF, HALF), 6.0) << "no jump in level at the loop";
        instance.stop(STOP_IMMEDIATE);
        instance.release();
    }

    std::shared_ptr<OfflineOutput> output = std::make_shared<OfflineOutput>();
    std::shared_ptr<System> system;
};

TEST_F(GameBanks, EveryGameEventIsAudibleAndLoopsWhereItShould)
{
    for (const auto& gameEvent : GAME_EVENTS)
    {
        SCOPED_TRACE(gameEvent.guid);
        EventDescription description;
        ASSERT_EQ(OK, system->getEventByID(*Guid::parse(gameEvent.guid), description));
        EventInstance instance;
        ASSERT_EQ(OK, description.createInstance(instance));
        instance.start();
        EXPECT_GT(peak(output->render(4800)), 0.01F);

        // Ten seconds outlast every one-shot and every loop's length.
        for (int i = 0; i < 100; ++i)
            output->render(4800);
        system->update();
        PlaybackState state = PLAYBACK_STOPPED;
        instance.getPlaybackState(state);
        EXPECT_EQ(gameEvent.loops ? PLAYBACK_PLAYING : PLAYBACK_STOPPED, state);
        instance.stop(STOP_IMMEDIATE);
        instance.release();
        output->render(Mixer::RAMP_FRAMES);
        system->update();
    }
    EXPECT_EQ(0U, system->getInstanceCount());
}

TEST_F(GameBanks, WallSlideSpeedIsAudible)
{
    EventDescription description;
    ASSERT_EQ(OK, system->getEventByID(*Guid::parse(events::WALL_SLIDE), description));
    EventInstance slide;
    ASSERT_EQ(OK, description.createInstance(slide));
    ParameterInstance speed;
    ASSERT_EQ(OK, slide.getParameter("Speed", speed));
    slide.start();
    output->render(4800);
    const float slow = peak(output->render(24000));
    speed.setValue(1.0F);
    output->render(4800);
    const float fast = peak(output->render(24000));
    EXPECT_GT(fast, 2.0F * slow);
}

TEST_F(GameBanks, EffectsShareOneLoudnessWithoutClippingAndTheMusicSitsUnderThem)
{
    double quietestEffectDb = 0.0;
    for (const auto& gameEvent : GAME_EVENTS)
    {
        if (isMusic(gameEvent.guid))
            continue;
        SCOPED_TRACE(gameEvent.guid);
        const auto block = renderAlone(gameEvent, 3.0);
        // Below the mixer's limiter, so nothing is squashed; loudness by the loudest 100 ms.
        EXPECT_LT(peak(block), 0.9F);
        const double loudness = loudestWindowDb(block, RATE / 10);
        EXPECT_GT(loudness, -24.0);
        EXPECT_LT(loudness, -12.0);
        quietestEffectDb = std::min(quietestEffectDb, loudness);
    }

    const auto music = renderAlone({events::FOREST_MUSIC, true}, 20.0);
    EXPECT_LT(peak(music), 0.9F);
    const double musicDb = loudestWindowDb(music, 3 * RATE);
    EXPECT_GT(musicDb, -40.0);
    EXPECT_LT(musicDb, quietestEffectDb - 6.0) << "the music stays under every effect";

    for (const auto& theme : THEMES)
    {
        SCOPED_TRACE(theme.name);
        const auto block = renderAlone({theme.guid, true}, 20.0);
        EXPECT_LT(peak(block), 0.9F);
        const double themeDb = loudestWindowDb(block, 3 * RATE);
        EXPECT_GT(themeDb, -40.0);
        EXPECT_LT(themeDb, quietestEffectDb - 6.0) << "every theme stays under every effect";
        if (std::string(theme.guid) == events::MENU_MUSIC)
        {
            EXPECT_LT(themeDb, musicDb - 1.5) << "the menus are calmer than play";
        }
    }
}

// The loudest effects of the game, several of each, all starting in one frame over the music,
// and again a few frames later while the first crowd still rings: the limiter must keep every
// sample inside full scale without holding the wave flat.
TEST_F(GameBanks, LoudestPileUpNeverClipsNorFlattens)
{
    const char* const loudest[] = {
        events::DEATH,          // death
        events::OBJECT_BREAKS,  // object breaks
        events::BOUNCE_JUMP,    // bounce-pad jump
        events::PLAYER_SPAWN,   // player spawn
        events::CHECKPOINT_LIT, // checkpoint lit
    };
    constexpr int32_t FRAME = RATE / 60; // one game frame of sound
    std::vector<EventInstance> crowd;
    crowd.push_back(start(events::FOREST_MUSIC));
    std::vector<float> mix;
    for (int frame = 0; frame < 3 * 60; ++frame)
    {
        if (frame == 0 || frame == 5)
        {
            for (int copy = 0; copy < 3; ++copy)
            {
                for (const char* guid : loudest)
                    crowd.push_back(start(guid));
            }
        }
        const auto block = output->render(FRAME);
        mix.insert(mix.end(), block.begin(), block.end());
        system->update();
    }
    using namespace testing_support;
    // The figures, to compare limiters by: what lies at or beyond the old ceiling and the new one.
    std::printf("pile-up: peak %.4f; samples beyond 0.95: %zu, beyond 0.9499: %zu, beyond 0.9799: %zu; flat "
                "tops: %zu\n",
                peakOf(mix), countBeyond(mix, 0.95F), countBeyond(mix, 0.9499F), countBeyond(mix, 0.9799F),
                countFlatTops(mix));
    EXPECT_LE(peakOf(mix), 1.0F);
    EXPECT_EQ(0U, countFlatTops(mix));
    EXPECT_GT(peakOf(mix), 0.5F) << "turned down, not off";
    for (auto& instance : crowd)
    {
        instance.stop(STOP_IMMEDIATE);
        instance.release();
    }
}

TEST_F(GameBanks, MusicRunsAtLeastAMinuteAndLoopsWithoutAClick)
{
    expectSeamlessMinute(events::FOREST_MUSIC);
}

// Each theme on its own: a minute or more, joining its end to its start without a click.
class GameBanksTheme : public GameBanks, public ::testing::WithParamInterface<Theme>
{
};

TEST_P(GameBanksTheme, RunsAtLeastAMinuteAndLoopsWithoutAClick)
{
    expectSeamlessMinute(GetParam().guid);
}

// The first level's music has its test above.
INSTANTIATE_TEST_SUITE_P(Themes, GameBanksTheme,
                         ::testing::ValuesIn(std::begin(THEMES) + 1, std::end(THEMES)),
                         [](const ::testing::TestParamInfo<Theme>& info)
                         { return std::string(info.param.name); });

TEST_F(GameBanks, FinishJingleAndDeathStingAreShortOneShots)
{
    std::vector<EventData> events;
    ASSERT_EQ(OK, BankReader::readFile(testing_support::resourcesFolder() + "/sounds.bank", events));
    const auto find = [&events](const char* guid)
    {
        return std::find_if(events.begin(), events.end(),
                            [guid](const EventData& event) { return event.guid == *Guid::parse(guid); });
    };
    const auto jingle = find(events::LEVEL_FINISHED);
    ASSERT_NE(events.end(), jingle);
    EXPECT_FALSE(jingle->loop);
    EXPECT_GE(jingle->frameCount, 2 * RATE);
    EXPECT_LE(jingle->frameCount, 4 * RATE);
    const auto sting = find(events::DEATH_STING);
    ASSERT_NE(events.end(), sting);
    EXPECT_FALSE(sting->loop);
    EXPECT_LT(sting->frameCount, 3 * RATE / 2);
    EXPECT_GT(sting->frameCount, RATE / 4);

    // They play to their end and free themselves, as the game starts them (released at once).
    for (const char* guid : {events::LEVEL_FINISHED, events::DEATH_STING})
    {
        SCOPED_TRACE(guid);
        EventInstance instance = start(guid);
        instance.release();
        for (int block = 0; block < 45; ++block)
        {
            output->render(RATE / 10);
            system->update();
        }
        EXPECT_EQ(0U, system->getInstanceCount());
    }
}
} // namespace
