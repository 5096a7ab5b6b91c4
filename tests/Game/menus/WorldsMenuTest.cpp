/*
 * Tests the worlds flow from end to end: reaching the worlds list from the main menu, each world's
 * level grid with its lock rules, playing a world's levels in order, the medal line, and the
 * world-complete and ending screens. The fixture can rebuild the application over prepared records
 * and save files, so a test can start from any past progress. Helpers finish a running level and
 * press on past its continue delay. WorldProgress is also checked directly over an in-memory
 * records table, and save files are read back where a test must show what was or was not saved.
 */
#include "menus/WorldsMenu.h"
#include "app/Application.h"
#include "entities/GemCount.h"
#include "level/WorldList.h"
#include "menus/EndingMenu.h"
#include "menus/LevelMenu.h"
#include "menus/LoadingMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "menus/WorldCompleteMenu.h"
#include "menus/WorldLevelsMenu.h"
#include "scenes/FinishResults.h"
#include "scenes/GameScene.h"
#include "scenes/WorldGame.h"
#include "state/RecordsFile.h"
#include "state/SaveFile.h"
#include "state/WorldProgress.h"
#include "support/GameFixture.h"
#include "support/MenuInput.h"
#include "support/TestPaths.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace Grimvale;
using tessel::GamepadButton;
using tessel::KeyboardKey;
using testing_support::currentScene;
using testing_support::pressKey;
using testing_support::pressPad;

namespace
{
template <typename SceneType> std::shared_ptr<SceneType> current()
{
    return std::dynamic_pointer_cast<SceneType>(currentScene());
}

const World& worldOne()
{
    // Every test's expectations are tied to the first world in the list, whatever its name or
    // levels.
    return WorldList::getInstance()->getWorlds().front();
}

std::string timeText(double seconds)
{
    char text[32];
    // Two decimals, so 12.5 gives "12.50 s", matching the grid's time cells.
    std::snprintf(text, sizeof(text), "%.2f s", seconds);
    return text;
}

class WorldsMenuTest : public testing_support::GameFixture
{
protected:
    std::string savePath(const char* name) const
    {
        return saveFolder.path() + tessel::DIRECTORY_SEPARATOR + name;
    }

    // The player's files as a game before this one left them, read by a fresh start.
    void startWith(const RecordsFile::Table& records, uint32_t maxLevel)
    {
        // Clears the scene and drops the application before writing, so the new application built
        // afterwards reads these files when it starts.
        tessel::theEngine().getSceneManager()->setScene(nullptr);
        application.reset();
        ASSERT_TRUE(RecordsFile(savePath(RecordsFile::FILE_NAME)).write(records));
        // A maxLevel of 0 writes no save file and leaves progress to the records alone.
        if (maxLevel > 0)
        {
            ASSERT_TRUE(SaveFile(savePath(SaveFile::FILE_NAME)).write(maxLevel));
        }
        application = std::make_unique<Application>();
        // begin() is where the new application takes in the files just written. Each records entry
        // maps a level id to a best time and a death count, as the grid test reads them.
        application->begin();
    }

    static std::shared_ptr<WorldLevelsMenu> openWorldOne()
    {
        tessel::theEngine().getSceneManager()->setScene(WorldLevelsMenu::create(1));
        currentScene()->draw();
        return current<WorldLevelsMenu>();
    }

    // Finishes the running scene's level and leads on with a press of Space (made in the next frame).
    static void finishAndLeadOn(const std::shared_ptr<GameScene>& scene, float seconds)
    {
        // Advances by the difference so the level's elapsed time ends at exactly seconds. For
        // example, 0.3 s in with 30 asked for gives an update of 29.7.
        scene->update(seconds - scene->getElapsedTime());
        scene->finish();
        // Runs out the continue delay in fixed steps so the Space press comes after it.
        for (uint32_t step = 0; step < GameScene::CONTINUE_DELAY_STEPS; ++step)
            scene->fixedStep();
        pressKey(KeyboardKey::SPACE);
    }

    static std::shared_ptr<GameScene> playWorldLevel(std::size_t index)
    {
        auto scene = GameScene::create(std::make_shared<WorldGame>(worldOne(), index));
        tessel::theEngine().getSceneManager()->setScene(scene);
        return scene;
    }

    static void runFrames(float seconds)
    {
        // Runs one engine frame per 1/60 s asked for, so 0.5 s is about 30 frames. Float rounding
        // in the sum can add one more frame.
        for (float at = 0.0F; at < seconds; at += 1.0F / 60.0F)
            tessel::theEngine().run();
    }
};
} // namespace

TEST_F(WorldsMenuTest, TheMainMenuOpensItByClickTapKeysAndPadAndEveryBackPressReturns)
{
    // Five ways of opening times three ways back makes fifteen runs. Each run starts from a new
    // main menu, so no run depends on the one before.
    const struct
    {
        const char* name;
        void (*open)(const MainMenu& menu);
    } ways[] = {
        {"click", [](const MainMenu& menu)
         { testing_support::clickAt(testing_support::screenPointOf(menu.getWorldsButton())); }},
        {"tap",
         [](const MainMenu& menu)
         {
             const auto where = testing_support::screenPointOf(menu.getWorldsButton());
             testing_support::touchAndLift(where, where);
         }},
        {"up and Return",
         [](const MainMenu&)
         {
             pressKey(KeyboardKey::UP);
             pressKey(KeyboardKey::RETURN);
         }},
        {"d-pad up and START",
         [](const MainMenu&)
         {
             pressPad(GamepadButton::DPAD_UP);
             pressPad(GamepadButton::START);
         }},
        {"stick up and START",
         [](const MainMenu&)
         {
             pressPad(GamepadButton::LEFT_STICK_UP);
             pressPad(GamepadButton::START);
         }},
    };
    const struct
    {
        const char* name;
        void (*press)();
    } backs[] = {
        {"Escape", [] { pressKey(KeyboardKey::ESCAPE); }},
        {"B", [] { pressPad(GamepadButton::BUTTON_B); }},
        {"BACK", [] { pressPad(GamepadButton::BACK); }},
    };
    for (const auto& way : ways)
        for (const auto& back : backs)
        {
            SCOPED_TRACE(std::string(way.name) + ", " + back.name);
            tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
            const auto mainMenu = current<MainMenu>();
            ASSERT_TRUE(mainMenu);
            // Drawn before opening, since the click and tap ways aim at the button's screen point.
            mainMenu->draw();
            ASSERT_TRUE(mainMenu->getWorldsButton());
            EXPECT_EQ(mainMenu->getWorldsButton()->getLabel()->getText(), "Worlds");
            way.open(*mainMenu);
            const auto worlds = current<WorldsMenu>();
            ASSERT_TRUE(worlds);
            // The worlds menu opens focused on the first world.
            EXPECT_EQ(worlds->getFocusName(), worldOne().name);
            back.press();
            EXPECT_TRUE(current<MainMenu>());
        }
}

TEST_F(WorldsMenuTest, WorldsShowTheirFinishedLevelsAndMedalsFromTheRecordsAndTheSave)
{
    const World& world = worldOne();
    ASSERT_EQ(world.levels.size(), 7U);
    const MedalTimes& one = *world.levels[0].medals;
    const MedalTimes& two = *world.levels[1].medals;
    const MedalTimes& five = *world.levels[4].medals;
    // Level 1 gold, 2 silver, 5 no medal; 3 finished by the save alone (before records were kept).
    startWith({{1, {one.gold - 0.25, 2}}, {2, {two.silver, 0}}, {5, {five.bronze + 1.0, 7}}}, 3);
    tessel::theEngine().getSceneManager()->setScene(WorldsMenu::create());
    const auto menu = current<WorldsMenu>();
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->getEntries().empty());
    const auto& entry = menu->getEntries().front();
    EXPECT_TRUE(entry.open);
    EXPECT_EQ(entry.summary, "4 of 7 levels finished - Gold 1, Silver 1, Bronze 0");
    EXPECT_EQ(entry.line->getText(), entry.summary);
    EXPECT_FALSE(menu->getNotice()->isVisible());

    // Its grid: each level's best, deaths, medal and gems; levels open up to the one after the
    // last finished in a row, and beyond a gap only where finished.
    pressKey(KeyboardKey::RETURN);
    const auto grid = current<WorldLevelsMenu>();
    ASSERT_TRUE(grid);
    const auto& rows = grid->getRows();
    ASSERT_EQ(rows.size(), 7U);
    const auto gems = [&](std::size_t index)
    { return "0 / " + std::to_string(GemCount::inLevel(world.levels[index].fileName)); };
    // Level 3 shows "finished" with no time because only the save counts it. Levels 4 and 6 are
    // open because each follows a finished level, and level 7 stays locked after the unfinished
    // level 6.
    const struct
    {
        bool open;
        std::string time;
        const char* deaths;
        const char* medal;
    } expected[] = {
        {true, timeText(one.gold - 0.25), "2", "Gold"},
        {true, timeText(two.silver), "0", "Silver"},
        {true, "finished", "-", "-"},
        {true, "-", "-", "-"},
        {true, timeText(five.bronze + 1.0), "7", "-"},
        {true, "-", "-", "-"},
        {false, "locked", "-", "-"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].name, world.levels[i].name);
        EXPECT_EQ(rows[i].button->getLabel()->getText(), world.levels[i].name);
        EXPECT_EQ(rows[i].open, expected[i].open);
        EXPECT_EQ(rows[i].button->isEnabled(), expected[i].open);
        EXPECT_EQ(rows[i].time, expected[i].time);
        EXPECT_EQ(rows[i].deaths, expected[i].deaths);
        EXPECT_EQ(rows[i].medal, expected[i].medal);
        EXPECT_EQ(rows[i].gems, gems(i));
        // The fourth cell holds the gems text. No gems are collected yet, so each reads 0 of the
        // level's count.
        ASSERT_EQ(rows[i].cells.size(), 4U);
        EXPECT_EQ(rows[i].cells[3]->getText(), gems(i));
    }
    // The focus starts on the first open level not finished yet.
    EXPECT_EQ(grid->getFocusName(), world.levels[3].name);
    // Level 1 holds at least one gem, so the "0 / n" texts are not a trivial 0 / 0.
    EXPECT_GT(GemCount::inLevel("001.lvl"), 0);
}

TEST_F(WorldsMenuTest, LevelsOpenOneAfterTheOtherAllTheWayToTheLastAndAPadReachesIt)
{
    const World& world = worldOne();
    {
        // With no records and no save, only the first level is open.
        const auto grid = openWorldOne();
        ASSERT_TRUE(grid);
        EXPECT_TRUE(grid->getRows()[0].open);
        for (std::size_t i = 1; i < grid->getRows().size(); ++i)
            EXPECT_FALSE(grid->getRows()[i].open) << i;
        // A locked level says what opens it, and choosing it only says so again.
        pressKey(KeyboardKey::DOWN);
        // The hint names the level before the locked one.
        EXPECT_EQ(grid->getHint()->getText(), "Finish " + world.levels[0].name + " to open");
        EXPECT_TRUE(grid->getHint()->isVisible());
        // RETURN on a locked level keeps the grid up, and moving back to an open level hides the
        // hint.
        pressKey(KeyboardKey::RETURN);
        EXPECT_EQ(currentScene(), grid);
        pressKey(KeyboardKey::UP);
        EXPECT_FALSE(grid->getHint()->isVisible());
    }
    // The level menu stops at the fourth level; the worlds go on to the seventh.
    RecordsFile::Table records;
    // Records for levels 1 to 6 and no save open all seven levels, and the focus goes to level 7,
    // the first open one not yet finished.
    for (int32_t id = 1; id <= 6; ++id)
        records[id] = {100.0, 1};
    startWith(records, 0);
    const auto grid = openWorldOne();
    ASSERT_TRUE(grid);
    for (const auto& row : grid->getRows())
        EXPECT_TRUE(row.open) << row.name;
    EXPECT_EQ(grid->getFocusName(), world.levels[6].name);
    // From the last level the pad moves down to Back. Then up and A start level 7 through the
    // loading screen.
    pressPad(GamepadButton::DPAD_DOWN);
    EXPECT_EQ(grid->getFocusName(), "Back");
    pressPad(GamepadButton::DPAD_UP);
    pressPad(GamepadButton::BUTTON_A);
    const auto loading = current<LoadingMenu>();
    ASSERT_TRUE(loading);
    // Allows up to 400 frames for the loading menu to hand over, and stops as soon as another
    // scene is current.
    for (int frame = 0; frame < 400 && current<LoadingMenu>(); ++frame)
        tessel::theEngine().run();
    const auto scene = current<GameScene>();
    ASSERT_TRUE(scene);
    const WorldGame* played = WorldGame::of(scene->getGame().get());
    ASSERT_TRUE(played);
    // Level 7 of world one is id 7, file 007.lvl and index 6.
    EXPECT_EQ(played->id, 7);
    EXPECT_EQ(played->fileName, "007.lvl");
    EXPECT_EQ(played->getLevelIndex(), 6U);
    // Escape in a world's level goes back to the world's grid.
    pressKey(KeyboardKey::ESCAPE);
    const auto back = current<WorldLevelsMenu>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWorldId(), 1);
}

TEST_F(WorldsMenuTest, ALockedWorldSaysWhatOpensItAndOpensWhenTheWorldBeforeIsFinished)
{
    // A second world with a single level, id 201, to check the lock from one world to the next.
    std::vector<World> worlds = {worldOne(),
                                 World{2, "Peaks", "peaks", "forest", {{201, "201.lvl", "Up", {}}}}};
    // Builds a WorldProgress over an in-memory records table, with ids 1 to 7 as the level list
    // the save is counted against. The records object is returned alongside because the progress
    // is given only a raw pointer to it, and each structured binding below keeps it alive.
    const auto progressWith = [&](const RecordsFile::Table& table, uint32_t maxLevel)
    {
        struct TableRecords : Records
        {
            RecordsFile::Table table;
            std::optional<Best> getBest(int32_t id) const override
            {
                const auto found = table.find(id);
                return found == table.end() ? std::nullopt : std::optional<Best>(found->second);
            }
            // Finishes are ignored, since these checks only read.
            void addFinish(int32_t, double, int32_t, int32_t) override {}
        };
        auto records = std::make_shared<TableRecords>();
        records->table = table;
        return std::make_pair(records, WorldProgress(worlds, records.get(), maxLevel, {1, 2, 3, 4, 5, 6, 7}));
    };
    const auto [none, fresh] = progressWith({}, 0);
    // Fresh progress opens world one only, and world two's reason names world one.
    EXPECT_TRUE(fresh.isWorldOpen(0));
    EXPECT_FALSE(fresh.isWorldOpen(1));
    EXPECT_EQ(fresh.worldLockedReason(1), "Finish every level of " + worldOne().name + " to open");
    // Six by the save, the seventh by its record: every level of world 1 is finished.
    const auto [some, finished] = progressWith({{7, {50.0, 0}}}, 6);
    EXPECT_TRUE(finished.isWorldOpen(1));
    EXPECT_TRUE(finished.isLevelOpen(worlds[1], 0));
    EXPECT_EQ(finished.totalsOf(worlds[0]).finished, 7);
    // A level beyond the level list never counts from the save.
    const auto [other, saved] = progressWith({}, 500);
    // Level 201 is not in the level list, so even a save of 500 leaves it unfinished.
    EXPECT_FALSE(saved.isFinished(201));
}

TEST_F(WorldsMenuTest, AFinishLeadsToTheNextLevelOfTheWorldAndCountsAsProgress)
{
    const World& world = worldOne();
    auto scene = playWorldLevel(0);
    ASSERT_TRUE(scene);
    // Half a second under the gold time, so the medal won is gold.
    finishAndLeadOn(scene, world.levels[0].medals->gold - 0.5F);
    // The medal it won, under the time, deaths and best.
    const auto& lines = scene->getFinishLines();
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(lines[4]->getText(), "Gold medal!");
    // The medal line at -150 pushes the continue label down to -200. Without that line the label
    // sits at -150, as the level-menu test shows.
    EXPECT_EQ(lines[4]->getPosition().y, -150.0F);
    EXPECT_EQ(scene->getContinueLabel()->getPosition().y, -200.0F);
    // The finish raises the max level to 1 and records a best for level 1.
    EXPECT_EQ(application->getMaxLevel(), 1U);
    EXPECT_TRUE(application->getBest(1));
    // A world level leads on to the world's next level, not to the level menu's next level.
    ASSERT_TRUE(scene->getNextWorldLevel());
    EXPECT_FALSE(scene->getNextLevel());
    // A zero-time update lets the scene act on the Space press, and reset drops the test's hold on
    // the finished scene.
    scene->update(0.0F);
    scene.reset();
    const auto next = current<GameScene>();
    ASSERT_TRUE(next);
    const WorldGame* played = WorldGame::of(next->getGame().get());
    ASSERT_TRUE(played);
    EXPECT_EQ(played->id, 2);
    EXPECT_EQ(played->getLevelIndex(), 1U);
    EXPECT_EQ(played->fileName, "002.lvl");

    // B after the finish leads back to the world's grid.
    next->finish();
    // Runs out the continue delay before B, as finishAndLeadOn does.
    for (uint32_t step = 0; step < GameScene::CONTINUE_DELAY_STEPS; ++step)
        next->fixedStep();
    // B goes to the world's grid, and this second finish raises the max level to 2.
    pressPad(GamepadButton::BUTTON_B);
    EXPECT_TRUE(current<WorldLevelsMenu>());
    EXPECT_EQ(application->getMaxLevel(), 2U);
}

TEST_F(WorldsMenuTest, TheMedalLineNamesTheMedalWonAndTheNextToAimFor)
{
    // With gold at 10, silver at 12.5 and bronze at 20, each time names the medal won and, unless
    // it is gold, the time of the next better medal, to one decimal.
    const MedalTimes medals{10.0, 12.5, 20.0};
    EXPECT_EQ(FinishResults::describeMedal(medals, 9.0), "Gold medal!");
    EXPECT_EQ(FinishResults::describeMedal(medals, 11.0), "Silver medal - Gold at 10.0 seconds");
    EXPECT_EQ(FinishResults::describeMedal(medals, 15.0), "Bronze medal - Silver at 12.5 seconds");
    EXPECT_EQ(FinishResults::describeMedal(medals, 25.0), "No medal - Bronze at 20.0 seconds");
}

TEST_F(WorldsMenuTest, TheLastLevelLeadsToTheWorldCompleteAndOnToTheEndingOrTheWorlds)
{
    const World& world = worldOne();
    // Plays world one's last level directly and finishes it in 60 s.
    auto scene = playWorldLevel(world.levels.size() - 1);
    ASSERT_TRUE(scene);
    finishAndLeadOn(scene, 60.0F);
    scene.reset();
    // The save's progress reaches 7: the level list's levels up to it count as finished.

    const auto complete = current<WorldCompleteMenu>();
    ASSERT_TRUE(complete);
    const auto lines = complete->getLines();
    ASSERT_EQ(lines.size(), 5U);
    // Only level 7 has a record, so the best times total 60.00 and the deaths total 0. Levels 1 to
    // 6 count as finished through the save alone.
    EXPECT_EQ(lines[0], "7 of 7 levels finished");
    EXPECT_EQ(lines[1], "Best times together: 60.00 seconds");
    EXPECT_EQ(lines[2], "Fewest deaths together: 0");
    // rfind at position 0 tests a prefix, so only the start of the gems line is fixed.
    EXPECT_EQ(lines[4].rfind("Gems: 0 / ", 0), 0U);
    EXPECT_EQ(application->getMaxLevel(), 7U);
    // A press within its first second is taken without leading on.
    pressKey(KeyboardKey::SPACE);
    EXPECT_EQ(currentScene(), complete);
    // Running past the guard alone does not lead on. The A press after it does.
    runFrames(WorldCompleteMenu::GUARD_SECONDS + 0.1F);
    EXPECT_EQ(currentScene(), complete);
    pressPad(GamepadButton::BUTTON_A);
    // If another world follows world one, the flow returns to the worlds list. Otherwise the
    // ending plays.
    if (WorldList::getInstance()->worldAfter(world.id))
    {
        EXPECT_TRUE(current<WorldsMenu>());
        return;
    }
    const auto ending = current<EndingMenu>();
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->getRunners().size(), 2U);
    EXPECT_EQ(ending->getLines()[4].rfind("Gems: 0 / ", 0), 0U);
    // Once the ending's guard has run, a click at (0.5, 0.5) goes to the worlds list.
    runFrames(EndingMenu::GUARD_SECONDS + 0.1F);
    testing_support::clickAt(tessel::Vector2(0.5F, 0.5F));
    EXPECT_TRUE(current<WorldsMenu>());
}

TEST_F(WorldsMenuTest, TheWorldCompleteLeadsOnByItselfAndTheEndingGoesBackToTheMainMenu)
{
    tessel::theEngine().getSceneManager()->setScene(WorldCompleteMenu::create(1));
    ASSERT_TRUE(current<WorldCompleteMenu>());
    // With no input at all, the world-complete screen gives way once LEAD_ON_SECONDS have run.
    runFrames(WorldCompleteMenu::LEAD_ON_SECONDS + 0.1F);
    EXPECT_FALSE(current<WorldCompleteMenu>());
    tessel::theEngine().getSceneManager()->setScene(EndingMenu::create());
    const auto ending = current<EndingMenu>();
    ASSERT_TRUE(ending);
    // After RUN_SECONDS the first runner is hidden.
    runFrames(EndingMenu::RUN_SECONDS + 0.1F);
    // The runners have met in the middle and stand there.
    EXPECT_FALSE(ending->getRunners()[0]->isVisible());
    // ESCAPE leaves the ending for the main menu.
    pressKey(KeyboardKey::ESCAPE);
    EXPECT_TRUE(current<MainMenu>());
}

TEST_F(WorldsMenuTest, ALevelOutsideTheLevelListKeepsItsRecordButNeverTouchesTheSave)
{
    // World 9's only level, id 901, loads from the test data folder instead of the level list.
    const World other{
        9,
        "Elsewhere",
        "forest-dusk",
        "forest",
        {{901, testing_support::testDataFolder() + "/scenes/flow.lvl", "Far", MedalTimes{1, 2, 3}}}};
    auto scene = GameScene::create(std::make_shared<WorldGame>(other, 0));
    ASSERT_TRUE(scene);
    tessel::theEngine().getSceneManager()->setScene(scene);
    scene->update(0.5F);
    scene->finish();
    // The finish leaves the max level at 0 and writes no save file, yet level 901 still gets a
    // best.
    EXPECT_EQ(application->getMaxLevel(), 0U);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(savePath(SaveFile::FILE_NAME))));
    EXPECT_TRUE(application->getBest(901));
}

TEST_F(WorldsMenuTest, TheLevelMenusFlowIsUnchanged)
{
    // A level started in the level menu's mode rather than as part of a world.
    auto scene = GameScene::create(std::make_shared<Game>(1, "001.lvl", Game::MENU_MODE));
    ASSERT_TRUE(scene);
    tessel::theEngine().getSceneManager()->setScene(scene);
    finishAndLeadOn(scene, 30.0F);
    // It leads on to level 2 through the level menu and not to a world level.
    EXPECT_FALSE(scene->getNextWorldLevel());
    ASSERT_TRUE(scene->getNextLevel());
    EXPECT_EQ(scene->getNextLevel()->getId(), 2);
    // No medal line on the level menu's finish screen.
    EXPECT_EQ(scene->getContinueLabel()->getPosition().y, -150.0F);
    EXPECT_EQ(application->getMaxLevel(), 1U);
}
