#include "tessel/engine/Engine.h"
#include "support/EngineFixture.h"
#include "tessel/engine/App.h"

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
    theEngine().run();

    theEngine().removeUpdateCallback(toggler);
    calls.clear();
    theEngine().run();
    EXPECT_TRUE(calls.empty());
}

TEST_F(UpdateCallbackTest, AddingTwiceKeepsOneEntryAndEmptyCallablesAreSkipped)
{
    auto once = makeCallback("once");
    theEngine().addUpdateCallback(once);
    theEngine().addUpdateCallback(once);
    auto empty = std::make_shared<UpdateCallback>();
    owned.push_back(empty);
    theEngine().addUpdateCallback(empty);

    theEngine().run();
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
    EXPECT_EQ(later->begins, 1);
}

TEST_F(EngineTest, ExitEndsTheLoopAfterTheCurrentFrame)
{
    EXPECT_TRUE(theEngine().run());
    theEngine().exit();
    EXPECT_FALSE(theEngine().run());
}
