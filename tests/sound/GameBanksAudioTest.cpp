/*
 * Loads the built banks into a system that renders into an offline output, then checks the events
 * the game plays. Each event must peak above 0.01 in its first 4800 frames. After 100 more blocks,
 * looping events must still be playing and one-shots must have stopped, and no instance may remain
 * at the end. A second test raises the wall slide's Speed parameter and expects its peak to more
 * than double.
 */
#include "tessel/audio/Mixer.h"
#include "tessel/audio/OfflineOutput.h"
#include "tessel/audio/System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace tessel::audio;

namespace
{
// One game event: its GUID text and whether it must still be playing after the long render.
struct GameEvent
{
    const char* guid;
    bool loops;
};

// Every event the game plays; the wall slide and the lever trail loop, and so does the music.
const GameEvent GAME_EVENTS[] = {
    {"{30c6091b-9100-4948-ad9d-e558f9d31f73}", true},  {"{0046c7a1-f1bc-4207-99d5-0e79a1b027a4}", false},
    {"{827f2b65-6464-45fd-992b-f749f91f8e2d}", false}, {"{ca047346-ae87-4f28-83ef-42dde3c5bdd6}", false},
    {"{ac69e318-49b4-4e5f-b746-3dbbaa3140b4}", false}, {"{6dd6fa20-28d9-4999-a966-fb414a96feda}", false},
    {"{d7d1beae-0063-45f2-aa5f-c26ed8d0ffcf}", true},  {"{c3a296a7-9102-47a9-99ee-b21b616b3c9a}", false},
    {"{08555c24-9f36-46d8-91c7-929477ff04aa}", false}, {"{3031a8b1-f861-47db-ae39-b0b7d642d63a}", false},
    {"{3968b140-f549-4354-a898-8b14bc4798fc}", true},  {"{987da829-4397-4e3e-9bb5-53f6a59bce92}", false},
    {"{327c5f6f-bf67-46e8-877e-569ddecd1a0b}", false},
};

// Largest absolute sample of a block; an empty block gives 0 because the result starts at zero.
float peak(const std::vector<float>& block)
{
    float result = 0.0F;
    for (const float sample : block)
        result = std::max(result, std::fabs(sample));
    return result;
}

// The banks the build made, as the game loads them.
class GameBanks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the setup, and gtest then skips the test body.
        ASSERT_EQ(OK, System::create(system, INTERFACE_VERSION));
        ASSERT_EQ(OK, system->initialize(32, output));
        // Each bank name is streamed into its assertion, so a failed load says which bank it was.
        for (const char* name : {"Master Bank.bank", "sounds.bank", "background.bank"})
            ASSERT_EQ(OK, system->loadBankFile(std::string(GRIMVALE_RESOURCES) + "/" + name)) << name;
    }

    // Made with the fixture, before SetUp runs, so initialize can be handed it; each render call
    // returns the next mixed block.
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
        // A silent or missing sound fails here, before the long render.
        EXPECT_GT(peak(output->render(4800)), 0.01F);

        // Ten seconds outlast every one-shot and every loop's length.
        for (int i = 0; i < 100; ++i)
            output->render(4800);
        system->update();
        // Starts as stopped, so a query that writes nothing reads as a stopped event.
        PlaybackState state = PLAYBACK_STOPPED;
        instance.getPlaybackState(state);
        EXPECT_EQ(gameEvent.loops ? PLAYBACK_PLAYING : PLAYBACK_STOPPED, state);
        // Stopping, releasing, rendering one ramp's worth of frames and updating again lets the
        // instance end within this pass, so the count checked after the loop can be zero.
        instance.stop(STOP_IMMEDIATE);
        instance.release();
        output->render(Mixer::RAMP_FRAMES);
        system->update();
    }
    // Every instance was stopped and released inside the loop, so none may remain.
    EXPECT_EQ(0U, system->getInstanceCount());
}

TEST_F(GameBanks, WallSlideSpeedIsAudible)
{
    EventDescription description;
    ASSERT_EQ(OK, system->getEventByID(*Guid::parse("{d7d1beae-0063-45f2-aa5f-c26ed8d0ffcf}"), description));
    EventInstance slide;
    ASSERT_EQ(OK, description.createInstance(slide));
    ParameterInstance speed;
    ASSERT_EQ(OK, slide.getParameter("Speed", speed));
    slide.start();
    // The 4800 frames after the start and after the change are rendered and dropped, so each
    // measured block begins after the switch.
    output->render(4800);
    const float slow = peak(output->render(24000));
    speed.setValue(1.0F);
    output->render(4800);
    const float fast = peak(output->render(24000));
    // With a slow peak of 0.1, for example, the fast peak must exceed 0.2.
    EXPECT_GT(fast, 2.0F * slow);
}
} // namespace
