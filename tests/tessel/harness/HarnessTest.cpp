#include "support/EngineFixture.h"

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
class TitleScene : public scene::Scene
{
};

// The harness of the process engine, on the base renderer, with a replay written to disk.
class HarnessTest : public testing_support::EngineFixture
{
protected:
    void TearDown() override
    {
        theEngine().getEventDispatcher()->removeEventHandler(handler);
        theEngine().getHarness() = Harness();
        std::remove(replayPath.c_str());
        EngineFixture::TearDown();
    }

    bool prepare(const std::string& replayText)
    {
        std::ofstream(replayPath) << replayText;
        RunOptions options;
        options.replay = replayPath;
        return theEngine().getHarness().prepare(options);
    }

    // Tests run side by side: each process writes a file of its own.
    std::string replayPath =
        testing::TempDir() + std::to_string(std::random_device{}()) + "-harness_test.replay";
    std::shared_ptr<EventHandler> handler = std::make_shared<EventHandler>();
};
} // namespace

TEST_F(HarnessTest, ActionsTakeTheRoadOfRealInputAtTheStartOfTheirFrame)
{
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
    EXPECT_TRUE(seen.empty());

    harness.beginFrame(2);
    EXPECT_TRUE(theEngine().getInput()->isKeyboardKeyDown(KeyboardKey::SPACE));
    theEngine().getEventDispatcher()->dispatchEvents();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].first, KEY_PRESSED);
    EXPECT_EQ(seen[0].second, theEngine().getInput());
    EXPECT_EQ(seen[1].first, MOUSE_PRESSED);

    harness.beginFrame(3);
    EXPECT_FALSE(theEngine().getInput()->isKeyboardKeyDown(KeyboardKey::SPACE));
}

TEST_F(HarnessTest, QuitEndsTheRunAfterItsFrame)
{
    ASSERT_TRUE(prepare("4 quit\n"));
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
    EXPECT_STREQ(report["scene"].GetString(), "none");
    EXPECT_NEAR(report["frameMs"]["mean"].GetDouble(), 1.49, 1e-6);
    EXPECT_NEAR(report["frameMs"]["p99"].GetDouble(), 1.0, 1e-6);
    EXPECT_NEAR(report["frameMs"]["max"].GetDouble(), 50.0, 1e-6);
    EXPECT_GT(report["peakRssKb"].GetInt64(), 0);
    EXPECT_FALSE(report.HasMember("level"));

    theEngine().getSceneManager()->setScene(std::make_shared<TitleScene>());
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
    EXPECT_STREQ((member + 2)->name.GetString(), "level");
    EXPECT_STREQ((member + 4)->name.GetString(), "drawCalls");
}
