/*
 * Tests the process engine's harness: replay actions reaching the engine as real input at the
 * start of their frame, quit stopping the run, refusal of a malformed replay, the JSON run report
 * with frame timing and the game's hook, mixing audio into a WAV file, and refusing a replay
 * screenshot with the empty renderer. The fixture writes replay text to a file of its own and
 * prepares the harness from it. TearDown removes the test's event handler, puts back a default
 * harness and deletes the file, so no test's state reaches the next.
 */
#include "support/AudioBanks.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

#include "tessel/audio/System.h"
#include "tessel/audio/WavFile.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/events/EventHandler.h"
#include "tessel/harness/Harness.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/input/Input.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <random>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>

using namespace tessel;

namespace
{
// An empty scene type; the report is expected to name it "TitleScene" once it is the current
// scene.
class TitleScene : public scene::Scene
{
};

// The harness of the process engine, on the base renderer, with a replay written to disk.
class HarnessTest : public testing_support::EngineFixture
{
protected:
    void TearDown() override
    {
        // The handler's lambdas capture locals of the test, so it is removed before they go out of
        // scope.
        theEngine().getEventDispatcher()->removeEventHandler(handler);
        theEngine().getHarness() = Harness();
        std::remove(replayPath.c_str());
        EngineFixture::TearDown();
    }

    // Returns what prepare returns: false when the replay text is refused.
    bool prepare(const std::string& replayText)
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before prepare reads it.
        std::ofstream(replayPath) << replayText;
        RunOptions options;
        options.replay = replayPath;
        return theEngine().getHarness().prepare(options);
    }

    // Tests run side by side: each process writes a file of its own.
    std::string replayPath =
        testing::TempDir() + std::to_string(std::random_device{}()) + "-harness_test.replay";
    // Tests set its keyboard and mouse callbacks before adding it to the dispatcher.
    std::shared_ptr<EventHandler> handler = std::make_shared<EventHandler>();
};
} // namespace

TEST_F(HarnessTest, ActionsTakeTheRoadOfRealInputAtTheStartOfTheirFrame)
{
    // Two actions in frame 2 and a key-up in frame 3; frame 1 has none.
    ASSERT_TRUE(prepare("2 key-down SPACE\n2 mouse-down LEFT 0 0\n3 key-up SPACE\n"));
    std::vector<std::pair<EventType, Sender>> seen;
    handler->keyboardHandler = [&](const std::shared_ptr<KeyboardEvent>& event, const Sender& sender)
    {
        seen.emplace_back(event->type, sender);
        return true;
    };
    handler->mouseHandler = [&](const std::shared_ptr<MouseEvent>& event, const Sender& sender)
    {
        seen.emplace_back(event->type, sender);
        EXPECT_FLOAT_EQ(event->position.x, -1.0F); // the window's top-left corner
        EXPECT_FLOAT_EQ(event->position.y, 1.0F);
        return true;
    };
    theEngine().getEventDispatcher()->addEventHandler(handler);

    Harness& harness = theEngine().getHarness();
    harness.beginFrame(1);
    theEngine().getEventDispatcher()->dispatchEvents();
    // Frame 1 has no actions, so dispatching gives nothing.
    EXPECT_TRUE(seen.empty());

    harness.beginFrame(2);
    // The key already reads as down before any dispatch: beginFrame hands the action to Input as
    // the platform would.
    EXPECT_TRUE(theEngine().getInput()->isKeyboardKeyDown(KeyboardKey::SPACE));
    theEngine().getEventDispatcher()->dispatchEvents();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].first, KEY_PRESSED);
    // The event's sender is the engine's Input, the same as for real key presses.
    EXPECT_EQ(seen[0].second, theEngine().getInput());
    EXPECT_EQ(seen[1].first, MOUSE_PRESSED);

    harness.beginFrame(3);
    // Frame 3's key-up releases the key at its own frame's start.
    EXPECT_FALSE(theEngine().getInput()->isKeyboardKeyDown(KeyboardKey::SPACE));
}

TEST_F(HarnessTest, QuitEndsTheRunAfterItsFrame)
{
    ASSERT_TRUE(prepare("4 quit\n"));
    // The quit is set for frame 4, so frame 3 leaves the engine running.
    theEngine().getHarness().beginFrame(3);
    EXPECT_TRUE(theEngine().isActive());
    theEngine().getHarness().beginFrame(4);
    EXPECT_FALSE(theEngine().isActive());
}

TEST_F(HarnessTest, AMalformedReplayIsRefused)
{
    EXPECT_FALSE(prepare("1 key-down SPACE\n2 key-down NOPE\n"));
    theEngine().getHarness().beginFrame(1);
    EXPECT_FALSE(theEngine().getInput()->isKeyboardKeyDown(KeyboardKey::SPACE));
}

TEST_F(HarnessTest, ReportNamesTheSceneMeasuresFramesAndLetsTheGameAddKeys)
{
    Harness& harness = theEngine().getHarness();
    ASSERT_TRUE(prepare(""));
    for (uint64_t frame = 1; frame <= 100; ++frame)
        harness.endFrame(frame, false, frame == 100 ? 50000 : 1000); // 1 ms, one 50 ms frame

    rapidjson::Document report;
    report.Parse(harness.buildReport(100).c_str());
    ASSERT_FALSE(report.HasParseError());
    EXPECT_EQ(report["frames"].GetUint64(), 100U);
    // With no scene set the report names "none".
    EXPECT_STREQ(report["scene"].GetString(), "none");
    EXPECT_NEAR(report["frameMs"]["mean"].GetDouble(), 1.49, 1e-6);
    EXPECT_NEAR(report["frameMs"]["p99"].GetDouble(), 1.0, 1e-6);
    EXPECT_NEAR(report["frameMs"]["max"].GetDouble(), 50.0, 1e-6);
    EXPECT_GT(report["peakRssKb"].GetInt64(), 0);
    // Without a hook the report has no game keys.
    EXPECT_FALSE(report.HasMember("level"));

    theEngine().getSceneManager()->setScene(std::make_shared<TitleScene>());
    // The hook writes its own keys into the report writer; here a null and an integer value.
    harness.setReportHook(
        [](ReportWriter& writer)
        {
            writer.Key("level");
            writer.Null();
            writer.Key("maxLevel");
            writer.Int(3);
        });
    report.Parse(harness.buildReport(100).c_str());
    ASSERT_FALSE(report.HasParseError());
    EXPECT_STREQ(report["scene"].GetString(), "TitleScene");
    EXPECT_TRUE(report["level"].IsNull());
    EXPECT_EQ(report["maxLevel"].GetInt(), 3);
    // The game's keys sit between "scene" and "drawCalls".
    auto member = report.MemberBegin();
    // Members 2 and 3 are the hook's two keys, which pushes "drawCalls" to member 4.
    EXPECT_STREQ((member + 2)->name.GetString(), "level");
    EXPECT_STREQ((member + 4)->name.GetString(), "drawCalls");
}

// --audio-out: the sound system plays into the harness, which mixes each frame's share and writes
// it at exit. Under a free-running clock the fractions of a sample add up instead of being lost.
TEST_F(HarnessTest, SoundFileHoldsEachFrameShareOfTheMix)
{
    using namespace tessel::audio;
    struct Clock
    {
        const char* name;
        bool fixedStep;
        std::vector<float> frameSeconds;
        int64_t frames;
    };
    const Clock clocks[] = {
        {"fixed step", true, {0.5F, 0.001F, 0.0F, 1.0F / 60.0F}, 4 * 800},
        // 400, 592 and 0.59 left over, 0.48 more makes one, nothing for the empty and the
        // backward frame, 960.
        {"measured", false, {1.0F / 120.0F, 0.0123456F, 0.0000101F, 0.0F, -1.0F, 0.02F}, 400 + 592 + 1 + 960},
    };
    // A bank with one event: 48000 samples held at 0.5, looped.
    const auto bank = testing_support::writeScratchFile(
        "harness-sound.bank",
        BankWriter::write({testing_support::pcmEvent("{00000000-0000-0000-0000-0000000000a1}",
                                                     testing_support::constantSamples(48000, 0.5F), true)}));
    for (const Clock& clock : clocks)
    {
        SCOPED_TRACE(clock.name);
        testing_support::TempDirectory folder;
        RunOptions options;
        options.audioOut = folder.path() + "/sound.wav";
        options.fixedStep = clock.fixedStep;
        Harness& harness = theEngine().getHarness();
        // Preparing again for each clock starts a fresh output file in a folder of its own.
        ASSERT_TRUE(harness.prepare(options));

        std::shared_ptr<System> system;
        ASSERT_EQ(OK, System::create(system, INTERFACE_VERSION));
        ASSERT_EQ(OK, system->initialize(8)) << "no output given: the harness's";
        ASSERT_EQ(OK, system->loadBankFile(bank));
        EventDescription description;
        ASSERT_EQ(OK,
                  system->getEventByID(*Guid::parse("{00000000-0000-0000-0000-0000000000a1}"), description));
        EventInstance instance;
        ASSERT_EQ(OK, description.createInstance(instance));
        instance.start();
        for (const float seconds : clock.frameSeconds)
        {
            // Each frame, the sound system updates and then the harness mixes that frame's share.
            system->update();
            harness.mixAudio(seconds);
        }
        // finish writes the mixed sound to options.audioOut.
        EXPECT_TRUE(harness.finish(clock.frameSeconds.size()));
        system->release();

        WavFile sound;
        std::string error;
        ASSERT_TRUE(sound.read(options.audioOut, error)) << error;
        EXPECT_EQ(48000, sound.sampleRate);
        EXPECT_EQ(2, sound.channels);
        EXPECT_EQ(clock.frames, sound.getFrameCount());
        // The loop is heard at its level once the start ramp and the look-ahead are past.
        EXPECT_EQ(0.5F, sound.samples[2 * 400]);
        EXPECT_EQ(0.5F, sound.samples.back());
    }
    // Resets the harness here too, since the last clock's prepared harness holds audio output
    // state.
    theEngine().getHarness() = Harness();
}

// A screenshot needs a renderer that draws, so the same replay passes or fails by renderer.
TEST_F(HarnessTest, AReplayScreenshotWithTheEmptyRendererIsRefused)
{
    std::ofstream(replayPath) << "2 key-down SPACE\n5 screenshot shot.png\n";
    RunOptions options;
    options.replay = replayPath;
    EXPECT_TRUE(theEngine().getHarness().prepare(options)) << "a drawing renderer takes it";
    options.renderer = "empty";
    // The empty renderer draws nothing, so a replay asking for a screenshot is refused at prepare.
    EXPECT_FALSE(theEngine().getHarness().prepare(options));
}
