/*
 * Tests how gems are counted in a runner level. A `GemTally` is driven by scripted pickups,
 * checkpoints and restarts, and a whole `GameScene` is stepped through a test level to check the
 * live count, the on-screen counter, the finish lines, the saved best and the report. Separate
 * cases check where `FinishResults` places the gems line and a notice, and the text that
 * `GemCounter` formats. The `GemsTest` fixture restarts the engine with an empty renderer and a
 * temporary save folder, then creates an `Application`. Scenes are started through the scene
 * manager, and teardown drops the current scene before the application.
 */
#include "app/Application.h"
#include "entities/Item.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "physics/Body.h"
#include "scenes/FinishResults.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "scenes/GemCounter.h"
#include "scenes/GemTally.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/scene/Sprite.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Grimvale;

namespace
{
// Six gems: at x 400, 800 and 1600 before the checkpoint (x 2400), at 3000 and 3400 after it, and
// one high above the way that no runner reaches. The finish stands at x 4400.
constexpr int32_t GEMS_IN_LEVEL = 6;
// Key for both the `Game` being played and the best record read back through `getBest`.
constexpr int32_t LEVEL_ID = 2;

std::string gemsLevel()
{
    // Joins the test data folder, "scenes" and "gems.lvl" with the platform separator.
    return testing_support::testDataFolder() + tessel::DIRECTORY_SEPARATOR + "scenes" +
           tessel::DIRECTORY_SEPARATOR + "gems.lvl";
}

void pressSpace()
{
    // Sends one SPACE key press and then processes the queue at once, so its effect is visible to
    // the next line; the tests use it to start a run and to restart after a death.
    auto event = std::make_shared<tessel::KeyboardEvent>();
    event->type = tessel::KEY_PRESSED;
    event->key = tessel::KeyboardKey::SPACE;
    tessel::theEngine().getEventDispatcher()->dispatchEvent(event, nullptr);
    tessel::theEngine().getEventDispatcher()->dispatchEvents();
}

// The level's items in file order.
std::vector<std::shared_ptr<Item>> itemsOf(const Level& level)
{
    // Entities that are not `Item` are skipped by the cast, so indexes count only items; the tally
    // digits in `TallyCase` rely on this order.
    std::vector<std::shared_ptr<Item>> items;
    for (const auto& entity : level.getEntities())
        if (auto item = std::dynamic_pointer_cast<Item>(entity))
            items.push_back(item);
    return items;
}

class GemsTest : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The arguments are set before the engine is ended and initialised again, so the new init
        // runs with the empty renderer and the temporary save folder.
        tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", saveFolder.path()});
        tessel::theEngine().end();
        // `ASSERT_TRUE` here stops the test before the application is built if init fails.
        ASSERT_TRUE(tessel::theEngine().init(settings));
        testing_support::addGameResources();
        application = std::make_unique<Application>();
    }

    void TearDown() override
    {
        // The scene is dropped before the application, the reverse of the order they were made in.
        tessel::theEngine().getSceneManager()->setScene(nullptr);
        application.reset();
        EngineFixture::TearDown();
    }

    std::shared_ptr<GameScene> start(const std::string& file)
    {
        // Each start makes a new `Game` for `LEVEL_ID` in `MENU_MODE`, and `setScene` makes its
        // scene the current one.
        auto scene = GameScene::create(std::make_shared<Game>(LEVEL_ID, file, Game::MENU_MODE));
        tessel::theEngine().getSceneManager()->setScene(scene);
        return scene;
    }

    // Steps until the first runner has run past x (or the level is finished); false after 20 s.
    static bool runPast(GameScene& scene, float x)
    {
        // 1200 fixed steps are the 20 s of the comment above at 60 steps a second. The check comes
        // before each step, so a runner already past x returns true without stepping.
        for (int i = 0; i < 1200; ++i)
        {
            // The first runner is read again on every step rather than held across steps.
            const auto& runner = scene.getPlayers().front();
            if (runner->getPosition().x > x || scene.isFinished())
                return true;
            scene.fixedStep();
        }
        return false;
    }

    // The scene's "level" report, as the report file holds it.
    static rapidjson::Document levelReport(const GameScene& scene)
    {
        rapidjson::StringBuffer buffer;
        tessel::ReportWriter writer(buffer);
        scene.writeReport(writer);
        rapidjson::Document document;
        // If the written text does not parse, the document is not an object; the callers check
        // `IsObject` or read members directly.
        document.Parse(buffer.GetString());
        return document;
    }

    testing_support::TempDirectory saveFolder;
    std::unique_ptr<Application> application;
};

struct TallyCase
{
    const char* name;
    // A digit picks up that item (hiding it, as a runner does), 'c' reaches a checkpoint, 'r'
    // restarts the level with its items left as they are, 'R' restarts it with every item shown again.
    const char* events;
    // Expected `getCollected()` after all events have run.
    int32_t collected;
};

std::ostream& operator<<(std::ostream& out, const TallyCase& c)
{
    return out << c.name;
}

class GemTallyTest : public GemsTest, public testing::WithParamInterface<TallyCase>
{
};
} // namespace

TEST_P(GemTallyTest, CountsEachGemOnceAndKeepsThoseBeforeTheLastCheckPoint)
{
    const TallyCase& c = GetParam();
    const auto scene = start(gemsLevel());
    ASSERT_TRUE(scene && scene->hasLevel());
    const auto items = itemsOf(*scene->getLevel());
    ASSERT_EQ(items.size(), static_cast<std::size_t>(GEMS_IN_LEVEL));

    GemTally tally;
    tally.setTotal(GEMS_IN_LEVEL);
    // Each character is one event, applied in order to both the items and the tally.
    for (const char* event = c.events; *event; ++event)
    {
        if (*event == 'c')
        {
            tally.keepCollected();
            continue;
        }
        if (*event == 'r' || *event == 'R')
        {
            for (const auto& item : items)
                item->setVisible(item->isVisible() || *event == 'R');
            tally.restart();
            continue;
        }
        // A digit minus '0' gives the item index; `at()` throws for an index beyond the six items.
        const auto& item = items.at(static_cast<std::size_t>(*event - '0'));
        item->setVisible(false);
        // The item is hidden before `collect` is called, as a runner's pickup does.
        tally.collect(*item);
    }
    EXPECT_EQ(tally.getCollected(), c.collected);
    EXPECT_EQ(tally.getTotal(), GEMS_IN_LEVEL);
}

// "KeptThenOneMoreBackInSight" (01c2R) expects 2: item 2 was picked after the last checkpoint and
// is shown again, so only the two kept ones count. "TwoCheckPoints" (0c1c2R) ends at 2 the same
// way.
INSTANTIATE_TEST_SUITE_P(
    Table, GemTallyTest,
    testing::Values(TallyCase{"Nothing", "", 0}, TallyCase{"ThreePickedUp", "012", 3},
                    TallyCase{"OneTouchedTwice", "00", 1},
                    TallyCase{"HiddenItemsStayCollectedThroughARestart", "01r", 2},
                    TallyCase{"ARestartedHiddenItemTouchedAgain", "01r0", 2},
                    TallyCase{"ItemsBackInSightAreToBeFoundAgain", "01R", 0},
                    TallyCase{"BackInSightThenFoundAgain", "01R0", 1},
                    TallyCase{"KeptAtACheckPointWhateverComesBack", "01cR", 2},
                    TallyCase{"KeptThenOneMoreBackInSight", "01c2R", 2},
                    TallyCase{"AKeptGemPickedUpAgain", "01cR0", 2},
                    TallyCase{"TwoCheckPoints", "0c1c2R", 2}, TallyCase{"AllOfThem", "0123c45", 6}),
    [](const testing::TestParamInfo<TallyCase>& info) { return std::string(info.param.name); });

TEST_F(GemsTest, RunnersCollectGemsThroughTheLevelAndTheFinishKeepsTheMost)
{
    const auto scene = start(gemsLevel());
    ASSERT_TRUE(scene && scene->hasLevel());
    const auto items = itemsOf(*scene->getLevel());
    EXPECT_EQ(scene->getGemTotal(), GEMS_IN_LEVEL);
    EXPECT_EQ(scene->getGemsCollected(), 0);
    const auto& counter = scene->getGemCounter();
    ASSERT_TRUE(counter.getLabel() && counter.getPicture());
    EXPECT_EQ(counter.getLabel()->getText(), "0 / 6");
    EXPECT_EQ(counter.getLabel()->getParent(), scene->getUILayer());

    // Three gems before the checkpoint, then a fall. A restart leaves picked items hidden (their
    // bodies take touches again): they stay collected, and running through them again counts nothing.
    pressSpace();
    // Passing x 1700 crosses the gems at 400, 800 and 1600, giving 3.
    ASSERT_TRUE(runPast(*scene, 1700.0F));
    EXPECT_EQ(scene->getGemsCollected(), 3);
    EXPECT_EQ(counter.getLabel()->getText(), "3 / 6");
    // A death followed by SPACE restarts the run; this is the first of the two deaths counted on
    // the finish screen.
    scene->getPlayers().front()->die();
    pressSpace();
    EXPECT_FALSE(items[0]->isVisible());
    // The picked gem is hidden, yet its body is still active, so it can be touched again without
    // adding to the count.
    EXPECT_TRUE(items[0]->getBody()->active);
    EXPECT_EQ(scene->getGemsCollected(), 3);
    ASSERT_TRUE(runPast(*scene, 1700.0F));
    EXPECT_EQ(scene->getGemsCollected(), 3);

    // Past the checkpoint, one more; a fall from there starts again at the checkpoint.
    ASSERT_TRUE(runPast(*scene, 2600.0F));
    ASSERT_TRUE(scene->getCheckPoint());
    // Crossing the gem at 3000 brings the count to 4.
    ASSERT_TRUE(runPast(*scene, 3100.0F));
    EXPECT_EQ(scene->getGemsCollected(), 4);
    EXPECT_EQ(counter.getLabel()->getText(), "4 / 6");
    scene->getPlayers().front()->die();
    pressSpace();
    // After this restart the gem at 3000 is still hidden, so it stays counted.
    EXPECT_EQ(scene->getGemsCollected(), 4);

    // From the checkpoint to the finish: the one left after it, never the one out of reach.
    ASSERT_TRUE(runPast(*scene, 5000.0F));
    ASSERT_TRUE(scene->isFinished());
    EXPECT_EQ(scene->getGemsCollected(), 5);
    EXPECT_EQ(counter.getLabel()->getText(), "5 / 6");

    std::vector<std::pair<std::string, float>> lines;
    for (const auto& line : scene->getFinishLines())
        lines.emplace_back(line->getText(), line->getPosition().y);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[1], (std::pair<std::string, float>("Death count: 2", -50.0F)));
    EXPECT_EQ(lines[2], (std::pair<std::string, float>("Gems: 5 / 6", FinishResults::GEMS_Y)));

    ASSERT_TRUE(application->getBest(LEVEL_ID));
    // The best record for this level keeps the 5 gems of the finished run.
    EXPECT_EQ(application->getBest(LEVEL_ID)->gems, 5);
    const auto report = levelReport(*scene);
    ASSERT_TRUE(report.IsObject() && report.HasMember("gems") && report.HasMember("gemsTotal"));
    EXPECT_EQ(report["gems"].GetInt(), 5);
    EXPECT_EQ(report["gemsTotal"].GetInt(), GEMS_IN_LEVEL);
}

TEST_F(GemsTest, ALevelWithoutGemsShowsNoCounter)
{
    const auto scene = start(testing_support::testDataFolder() + tessel::DIRECTORY_SEPARATOR + "scenes" +
                             tessel::DIRECTORY_SEPARATOR + "flow.lvl");
    ASSERT_TRUE(scene && scene->hasLevel());
    EXPECT_EQ(scene->getGemTotal(), 0);
    EXPECT_FALSE(scene->getGemCounter().getLabel());
    EXPECT_FALSE(scene->getGemCounter().getPicture());
    const auto report = levelReport(*scene);
    // The report still carries both gem fields, as zero.
    EXPECT_EQ(report["gems"].GetInt(), 0);
    EXPECT_EQ(report["gemsTotal"].GetInt(), 0);
}

namespace
{
struct FinishCase
{
    const char* name;
    int32_t gems;
    int32_t gemTotal;
    // When true, a notice is added to the application before the finish screen is built.
    bool notice;
    // Every line below the time and the deaths, with its height.
    std::vector<std::pair<std::string, float>> lines;
};

std::ostream& operator<<(std::ostream& out, const FinishCase& c)
{
    return out << c.name;
}

class FinishGemsTest : public GemsTest, public testing::WithParamInterface<FinishCase>
{
};
} // namespace

TEST_P(FinishGemsTest, TheGemsLineStandsAboveTheTimeAndTheRestKeepsItsPlace)
{
    const FinishCase& c = GetParam();
    // The notice must exist before `finish` runs, since it is placed among the finish lines.
    if (c.notice)
        application->getNotices().add("Records not saved");
    auto layer = std::make_shared<tessel::scene::Layer>();
    FinishResults results;
    // Results in order: 12.5 s, 1 death, the case's gems and total; the time is shown with two
    // decimals, as "12.50".
    results.finish(*layer, Game(LEVEL_ID, "gems.lvl"), {12.5F, 1, c.gems, c.gemTotal});

    std::vector<std::pair<std::string, float>> lines;
    for (const auto& line : results.getLines())
        lines.emplace_back(line->getText(), line->getPosition().y);
    // Time and deaths always come first at 0 and -50; the case lines follow.
    std::vector<std::pair<std::string, float>> expected = {{"Time: 12.50 seconds", 0.0F},
                                                           {"Death count: 1", -50.0F}};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, expected);
    ASSERT_TRUE(application->getBest(LEVEL_ID));
    // The best record takes the case's gem count, including 0.
    EXPECT_EQ(application->getBest(LEVEL_ID)->gems, c.gems);
}

// The gems line at 50 appears only when the total is above zero, so 0 of 3 shows it but 0 of 0
// does not. A notice sits at 60 without the gems line and at 110 with it, 50 higher. Every case
// expects "New best!" at -100 and the prompt at -150.
INSTANTIATE_TEST_SUITE_P(
    Table, FinishGemsTest,
    testing::Values(
        FinishCase{"NoGemsInTheLevel", 0, 0, false, {{"New best!", -100.0F}, {"Press to continue", -150.0F}}},
        FinishCase{"SevenOfNine",
                   7,
                   9,
                   false,
                   {{"Gems: 7 / 9", 50.0F}, {"New best!", -100.0F}, {"Press to continue", -150.0F}}},
        FinishCase{"NoneOfThree",
                   0,
                   3,
                   false,
                   {{"Gems: 0 / 3", 50.0F}, {"New best!", -100.0F}, {"Press to continue", -150.0F}}},
        FinishCase{"ANoticeWithoutGems",
                   0,
                   0,
                   true,
                   {{"New best!", -100.0F}, {"Records not saved", 60.0F}, {"Press to continue", -150.0F}}},
        FinishCase{"ANoticeAboveTheGems",
                   4,
                   4,
                   true,
                   {{"Gems: 4 / 4", 50.0F},
                    {"New best!", -100.0F},
                    {"Records not saved", 110.0F},
                    {"Press to continue", -150.0F}}}),
    [](const testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

TEST(GemCounterTest, SaysCollectedOfTotal)
{
    // The counter text is "collected / total"; the finish version adds the "Gems: " prefix.
    EXPECT_EQ(GemCounter::describe(0, 9), "0 / 9");
    EXPECT_EQ(GemCounter::describe(12, 14), "12 / 14");
    EXPECT_EQ(FinishResults::describeGems(7, 9), "Gems: 7 / 9");
}
