/*
 * Drives the engine from theEngine() through short runs. It checks how update callbacks added or
 * removed mid-frame are ordered, when an app's begin is called, and when run() reports that the
 * loop is over. It also checks when vsync is forbidden, and how held frames are counted and time
 * out. UpdateCallbackTest records the name of each callback that runs into calls. Tests that call
 * init themselves pair it with end and take back every handler, callback and limit they set before
 * returning.
 */
#include "tessel/engine/Engine.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "tessel/core/Args.h"
#include "tessel/engine/App.h"
#include "tessel/events/Event.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/events/EventHandler.h"
#include "tessel/video/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using tessel::theEngine;
using tessel::UpdateCallback;

namespace
{
class UpdateCallbackTest : public testing_support::EngineFixture
{
protected:
    // Builds a callback that appends name to calls and then runs extra, which tests use to add or
    // remove callbacks while a frame is running; owned keeps it for TearDown.
    std::shared_ptr<UpdateCallback> makeCallback(const std::string& name, std::function<void()> extra = {})
    {
        auto callback = std::make_shared<UpdateCallback>();
        callback->callback = [this, name, extra](float)
        {
            calls.push_back(name);
            if (extra)
                extra();
        };
        owned.push_back(callback);
        return callback;
    }

    void TearDown() override
    {
        // Each owned callback is removed, even one the test already removed, so no callback
        // capturing this stays registered with the engine once the fixture is gone.
        for (const auto& callback : owned)
            theEngine().removeUpdateCallback(callback);
        EngineFixture::TearDown();
    }

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<UpdateCallback>> owned;
};

using EngineTest = testing_support::EngineFixture;

struct RecordingApp : tessel::App
{
    int begins = 0;
    void begin() override { ++begins; }
};
} // namespace

TEST_F(UpdateCallbackTest, CallbackAddedDuringAFrameFirstRunsInTheNext)
{
    auto late = makeCallback("late");
    auto early = makeCallback("early", [&] { theEngine().addUpdateCallback(late); });
    theEngine().addUpdateCallback(early);

    theEngine().run();
    // late was added during this frame, so only early ran; late first runs in the next frame,
    // after early is removed.
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    calls.clear();
    theEngine().removeUpdateCallback(early);
    theEngine().run();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(UpdateCallbackTest, CallbackRemovedDuringAFrameIsSkippedAtOnce)
{
    auto second = makeCallback("second");
    auto first = makeCallback("first", [&] { theEngine().removeUpdateCallback(second); });
    theEngine().addUpdateCallback(first);
    theEngine().addUpdateCallback(second);

    theEngine().run();
    theEngine().run();
    // first removes second during the first frame, before second's turn, so second never runs; the
    // repeated removal in the next frame changes nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST_F(UpdateCallbackTest, RemoveWinsOverAddWithinOneFrameWhicheverComesFirst)
{
    auto target = makeCallback("target");
    auto toggler = makeCallback("toggler",
                                [&]
                                {
                                    theEngine().removeUpdateCallback(target);
                                    theEngine().addUpdateCallback(target);
                                });
    theEngine().addUpdateCallback(toggler);
    theEngine().addUpdateCallback(target);
    // In this frame toggler removes target and then adds it back; only the next run, after toggler
    // is gone, shows whether target stayed.
    theEngine().run();

    theEngine().removeUpdateCallback(toggler);
    calls.clear();
    theEngine().run();
    // target does not run, so the removal outlived the add that followed it in the same frame.
    EXPECT_TRUE(calls.empty());
}

TEST_F(UpdateCallbackTest, AddingTwiceKeepsOneEntryAndEmptyCallablesAreSkipped)
{
    auto once = makeCallback("once");
    theEngine().addUpdateCallback(once);
    theEngine().addUpdateCallback(once);
    auto empty = std::make_shared<UpdateCallback>();
    owned.push_back(empty);
    // This UpdateCallback's callback was never set, so run must skip it.
    theEngine().addUpdateCallback(empty);

    theEngine().run();
    // once was added twice but runs once per frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

TEST_F(EngineTest, SetAppBeginsOnlyOnceTheEngineRuns)
{
    auto app = std::make_shared<RecordingApp>();
    theEngine().setApp(app);
    EXPECT_EQ(app->begins, 0);
    theEngine().start();
    EXPECT_EQ(app->begins, 1);

    auto later = std::make_shared<RecordingApp>();
    theEngine().setApp(later);
    // An app set after start is begun at once.
    EXPECT_EQ(later->begins, 1);
}

TEST_F(EngineTest, ExitEndsTheLoopAfterTheCurrentFrame)
{
    EXPECT_TRUE(theEngine().run());
    theEngine().exit();
    // run returns true while the loop goes on; after exit, the next run returns false.
    EXPECT_FALSE(theEngine().run());
}

// Scripted and measured runs go as fast as they can: the engine forbids its renderer the wait for
// the display, whatever the player chose.
TEST(EngineVsyncTest, RunsThatMustGoFastForbidTheWaitForTheDisplay)
{
    // Each case gives the command line and whether the renderer may still wait for vsync after the
    // test turns vsync on.
    const struct
    {
        std::vector<std::string> args;
        bool waits;
    } cases[] = {
        {{"tests", "--renderer", "empty"}, true},
        {{"tests", "--renderer", "empty", "--no-vsync"}, false},
        {{"tests", "--renderer", "empty", "--fixed-step"}, false},
    };
    for (const auto& c : cases)
    {
        tessel::setArgs(c.args);
        tessel::Settings settings;
        ASSERT_TRUE(theEngine().init(settings));
        // The test turns vsync on itself, so a false from waitsForVsync shows the engine forbids
        // the wait rather than the setting being off.
        theEngine().getRenderer()->setVsync(true);
        EXPECT_EQ(theEngine().getRenderer()->waitsForVsync(), c.waits) << c.args.back();
        // Each case ends the engine before the next one inits it with other arguments.
        theEngine().end();
    }
}

// An online race holds the frames in which it waits for another machine: they are drawn, but the
// run's frame count, its --frames limit and its replay follow only the frames that moved the game.
TEST(EngineHeldFrameTest, HeldFramesNeitherCountNorReplayTwice)
{
    testing_support::TempDirectory folder;
    const std::string replay = folder.writeFile("held.replay", "1 key-down SPACE\n2 key-up SPACE\n");
    // The replay presses SPACE in frame 1 and releases it in frame 2; --frames 2 ends the run
    // after two counted frames.
    tessel::setArgs({"tests", "--renderer", "empty", "--fixed-step", "--frames", "2", "--replay", replay});
    tessel::Settings settings;
    ASSERT_TRUE(theEngine().init(settings));

    std::vector<std::string> seen;
    const auto keys = std::make_shared<tessel::EventHandler>();
    // Records each replayed key event as down or up, so a replay delivered again on a held frame
    // would show as an extra entry.
    keys->keyboardHandler = [&seen](const auto& event, const tessel::Sender&)
    {
        seen.push_back(event->type == tessel::KEY_PRESSED ? "down" : "up");
        return true;
    };
    theEngine().getEventDispatcher()->addEventHandler(keys);
    int heldLeft = 3;
    const auto holder = std::make_shared<UpdateCallback>();
    // Holds the first three frames; from the fourth run on, frames move the game.
    holder->callback = [&heldLeft](float)
    {
        if (heldLeft > 0)
        {
            --heldLeft;
            theEngine().holdFrame();
        }
    };
    theEngine().addUpdateCallback(holder);

    // Three held frames of frame 1, then frame 1 and frame 2, which ends the run.
    const std::vector<bool> expected = {true, true, true, true, false};
    // Trace: runs 1 to 3 are held and return true; run 4 is frame 1 and returns true; run 5 is
    // frame 2, which reaches --frames 2 and returns false.
    std::vector<bool> results;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        results.push_back(theEngine().run());
        if (i == 0)
        {
            EXPECT_EQ(theEngine().getFrameCount(), 0U) << "a held frame does not count";
        }
    }
    EXPECT_EQ(results, expected);
    EXPECT_EQ(theEngine().getFrameCount(), 2U);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));

    // The handler and the callback capture locals by reference, so they are taken off the engine
    // before those locals go out of scope.
    theEngine().getEventDispatcher()->removeEventHandler(keys);
    theEngine().removeUpdateCallback(holder);
    theEngine().end();
}

// A scripted run whose other machine never comes does not wait for ever: it stops, saying so, and
// the frames it did run still count.
TEST(EngineHeldFrameTest, ARunHeldTooLongStops)
{
    tessel::setArgs({"tests", "--renderer", "empty", "--fixed-step", "--frames", "100"});
    tessel::Settings settings;
    ASSERT_TRUE(theEngine().init(settings));
    // The run may stay held for 20'000 microseconds (20 ms) before it is stopped.
    theEngine().setMaxHeldMicroseconds(20'000);
    int counted = 3;
    const auto holder = std::make_shared<UpdateCallback>();
    // Lets three frames count, then holds every frame after them.
    holder->callback = [&counted](float)
    {
        if (counted > 0)
            --counted;
        else
            theEngine().holdFrame();
    };
    theEngine().addUpdateCallback(holder);

    int frames = 0;
    // The 100'000 bound only keeps a failing engine from looping for ever; --frames 100 is never
    // reached because only three frames count.
    while (theEngine().run() && frames < 100'000)
        ++frames;
    EXPECT_LT(frames, 100'000) << "the held run never stopped";
    EXPECT_EQ(theEngine().getFrameCount(), 3U);
    EXPECT_EQ(theEngine().getExitStatus(), tessel::Engine::EXIT_HELD_TOO_LONG);

    theEngine().removeUpdateCallback(holder);
    // Restores the default limit so later runs of the engine are not cut short.
    theEngine().setMaxHeldMicroseconds(tessel::Engine::MAX_HELD_MICROSECONDS);
    theEngine().end();
}
