/*
 * Drives the My levels screen end to end through the real engine and application. Each test writes
 * .lvl files into a levels folder under the fixture's save folder, opens the list from the main
 * menu by a click, then feeds key, pad, wheel and touch presses and checks the rows, hints,
 * notices and scenes that follow. The scene manager's current scene is the only shared state the
 * helpers use, so tests read it again after every press. restartWith tears the engine and
 * application down and brings them back with extra command-line arguments, which is how the --play
 * and --watch runs are reached.
 */
#include "menus/MyLevelsMenu.h"
#include "app/Application.h"
#include "entities/Player.h"
#include "menus/LoadingMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "races/RaceDirector.h"
#include "scenes/GameScene.h"
#include "scenes/MyLevelGame.h"
#include "state/MyRecordsFile.h"
#include "support/GameFixture.h"
#include "support/MenuInput.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace Grimvale;
using tessel::GamepadButton;
using tessel::KeyboardKey;
using testing_support::currentScene;
using testing_support::pressKey;
using testing_support::pressPad;

namespace
{
using Rows = std::vector<std::pair<std::string, std::string>>;

// Reads the whole file as raw bytes; a path that does not open gives an empty string, since both
// iterators meet at once.
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A small level that loads: the scenes' fixture.
std::string goodLevel()
{
    // Static, so the fixture level is read from disk once and every writeLevel copies the same
    // text.
    static const std::string text = readText(testing_support::testDataFolder() + "/scenes/flow.lvl");
    return text;
}

// Null when the showing scene is of another type, which is how the tests assert which screen is
// up.
template <typename SceneType> std::shared_ptr<SceneType> current()
{
    return std::dynamic_pointer_cast<SceneType>(currentScene());
}

class MyLevelsMenuTest : public testing_support::GameFixture
{
protected:
    // The "levels" folder inside the fixture's save folder; the first test checks that the
    // application makes it there.
    std::string levelsFolder() const { return saveFolder.path() + tessel::DIRECTORY_SEPARATOR + "levels"; }

    // Overwrites any file of that name, which is how tests change a level between the list and the
    // play. Returns the full path, the form the game reports as fileName.
    std::string writeLevel(const std::string& name, const std::string& text) const
    {
        const std::string path = levelsFolder() + tessel::DIRECTORY_SEPARATOR + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The main menu, then a click on its My levels button.
    static std::shared_ptr<MyLevelsMenu> openFromMainMenu()
    {
        const auto mainMenu = MainMenu::create();
        tessel::theEngine().getSceneManager()->setScene(mainMenu);
        // Drawn once before the click, as the click is aimed at the button's place on screen.
        mainMenu->draw();
        testing_support::clickAt(testing_support::screenPointOf(mainMenu->getMyLevelsButton()));
        // Null if the click opened some other scene, leaving the caller's ASSERT to fail.
        // Otherwise the list is drawn once so its rows and labels can be read and hit.
        const auto menu = current<MyLevelsMenu>();
        if (menu)
            menu->draw();
        return menu;
    }

    // Whole frames until the scene changes from `scene` (the loading screen takes about two seconds).
    static void runWhile(const std::shared_ptr<tessel::scene::Scene>& scene, int mostFrames = 600)
    {
        // Stops as soon as another scene is current, or after mostFrames frames. At the 60 frames
        // a second the watch test counts, 600 frames is ten seconds.
        for (int frame = 0; frame < mostFrames && currentScene() == scene; ++frame)
            tessel::theEngine().run();
    }

    // Runs exactly count frames whatever the scenes do, for waits measured in time rather than by
    // a change of scene.
    static void runFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            tessel::theEngine().run();
    }

    // A fresh engine and application run with these extra arguments; the fixture's save folder.
    void restartWith(const std::vector<std::string>& extra)
    {
        // Torn down in order (scene, application, engine), then brought back in reverse below:
        // engine, resources, application.
        tessel::theEngine().getSceneManager()->setScene(nullptr);
        application.reset();
        tessel::theEngine().end();
        // The save folder stays the fixture's, so levels written before a restart are still found;
        // the extra arguments go last, so a FILE follows its --play.
        std::vector<std::string> args = {"grimvale",     "--renderer", "empty",
                                         "--fixed-step", "--save-dir", saveFolder.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        tessel::setArgs(args);
        // The game's switches and flags are given to the settings before init, so init reads the
        // new arguments with them.
        settings.gameSwitches = Application::getCommandLineSwitches();
        settings.gameOptionalSwitches = RaceDirector::getOptionalSwitches();
        settings.gameFlags = Application::getCommandLineFlags();
        // A fatal failure here returns only from this helper, so the calling test goes on unless
        // it checks for failures itself.
        ASSERT_TRUE(tessel::theEngine().init(settings));
        testing_support::addGameResources();
        application = std::make_unique<Application>();
        // With no frame run after begin, the --play tests already find the scene it opened.
        application->begin();
    }
};
} // namespace

TEST_F(MyLevelsMenuTest, TheLevelsFolderIsMadeBesideTheSave)
{
    EXPECT_EQ(application->getLevelsFolder(), levelsFolder());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(levelsFolder())));
}

// Writes four levels in mixed case and numbering, plus a file of another extension, and records
// finishes for two of them.
TEST_F(MyLevelsMenuTest, TheListShowsTheLevelFilesByNameWithTheirBests)
{
    writeLevel("b.lvl", goodLevel());
    writeLevel("a10.lvl", goodLevel());
    writeLevel("a2.lvl", goodLevel());
    writeLevel("Cliffs.LVL", goodLevel());
    writeLevel("notes.txt", "not a level");
    // The first three arguments are the file name, the time in seconds and the deaths.
    application->addMyFinish("a10.lvl", 12.5, 3, 0);
    application->addMyFinish("b.lvl", 61.25, 1, 0);

    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    // The titles drop the extension, whatever its case. "a2" comes before "a10", so numbers sort
    // by value. "b" comes before "Cliffs", so case does not decide the order. notes.txt is left
    // out. Times show two decimals, and one death is singular.
    EXPECT_EQ(menu->getShownRows(), (Rows{{"a2", "not finished yet"},
                                          {"a10", "12.50 s, 3 deaths"},
                                          {"b", "61.25 s, 1 death"},
                                          {"Cliffs", "not finished yet"}}));
    // The focus starts on the first row; a playable focused row hides the hint line.
    ASSERT_TRUE(menu->getFocusedEntry());
    EXPECT_EQ(menu->getFocusedEntry()->fileName, "a2.lvl");
    EXPECT_FALSE(menu->getHint()->isVisible());
}

TEST_F(MyLevelsMenuTest, AnEmptyFolderSaysWhereLevelsGo)
{
    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->getShownRows().empty());
    EXPECT_FALSE(menu->getFocusedEntry());
    EXPECT_EQ(menu->getHint()->getText(), "No levels yet: put .lvl files in the folder below");
    // Return and Down do nothing when the list is empty: the same menu stays current.
    pressKey(KeyboardKey::RETURN);
    pressKey(KeyboardKey::DOWN);
    EXPECT_EQ(currentScene(), menu);
    pressKey(KeyboardKey::ESCAPE);
    EXPECT_TRUE(current<MainMenu>());
}

TEST_F(MyLevelsMenuTest, EntriesThatCannotBePlayedSayWhyAndNeverHoldTheList)
{
    // JSON cut off after a member name: it cannot parse.
    writeLevel("broken.lvl", "{\"leftBound\": ");
    // Valid JSON whose root is an array, not an object.
    writeLevel("list.lvl", "[1, 2]");
    writeLevel("good.lvl", goodLevel());
    // A folder whose name ends in .lvl still appears as an entry.
    std::filesystem::create_directory(std::filesystem::u8path(levelsFolder() + "/folder.lvl"));
#ifndef _WIN32
    // Opened for reading, a pipe with no writer would hold the game for good.
    ASSERT_EQ(::mkfifo((levelsFolder() + "/pipe.lvl").c_str(), 0600), 0);
#endif
    // Stderr is captured around the opening, as the entries are checked while the list is drawn.
    testing::internal::CaptureStderr();
    const auto menu = openFromMainMenu();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(menu);
    Rows expected = {{"broken", "cannot be played"},
                     {"folder", "cannot be played"},
                     {"good", "not finished yet"},
                     {"list", "cannot be played"}};
#ifndef _WIN32
    // The pipe sorts after "list", so it is the last row.
    expected.emplace_back("pipe", "cannot be played");
#endif
    EXPECT_EQ(menu->getShownRows(), expected);

    // Each unplayable entry with the reason the game gives for it, checked below in the log, the
    // hint and the notice.
    const struct
    {
        const char* name;
        const char* problem;
    } cases[] = {
        {"broken", "not JSON: invalid value at offset 14"},
        {"folder", "a folder, not a level file"},
        {"list", "not a level: the root is not a JSON object"},
#ifndef _WIN32
        {"pipe", "not a regular file (a device or a pipe)"},
#endif
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log says it once per visit, with the file's path.
        EXPECT_NE(log.find(std::string(tessel::DIRECTORY_SEPARATOR) + c.name + ".lvl cannot be played: " + c.problem),
                  std::string::npos)
            << log;
        // Finds the entry's row in expected, which is the list's order; all rows fit on screen, so
        // the row is also the screen row.
        std::size_t row = 0;
        while (row < expected.size() && expected[row].first != c.name)
            ++row;
        menu->getFocus().focusRow(row);
        // The focused row's line under the list says why in full; choosing it says it at the top.
        EXPECT_EQ(menu->getHint()->getText(), std::string(c.name) + ": " + c.problem);
        EXPECT_TRUE(menu->getHint()->isVisible());
        // Choosing an unplayable row stays on the list and puts the reason in the notice at the
        // top.
        pressKey(KeyboardKey::RETURN);
        ASSERT_EQ(currentScene(), menu);
        EXPECT_EQ(menu->getNotice()->getText(), std::string(c.name) + " cannot be played: " + c.problem);
    }
    // The good one plays all the same.
    menu->getFocus().focusRow(2);
    // Row 2 is "good": its hint hides again, and Return starts the loading screen.
    EXPECT_FALSE(menu->getHint()->isVisible());
    pressKey(KeyboardKey::RETURN);
    EXPECT_TRUE(current<LoadingMenu>());
}

TEST_F(MyLevelsMenuTest, ChoosingALevelPlaysItAndFinishingKeepsItsBestApartFromTheGamesLevels)
{
    // apple.lvl sorts before bridge.lvl, so bridge is row 1 and one Down reaches it.
    const std::string path = writeLevel("bridge.lvl", goodLevel());
    writeLevel("apple.lvl", goodLevel());
    // The file that keeps the bests of the player's own levels, next to the save.
    const std::string myRecords = saveFolder.path() + "/" + MyRecordsFile::FILE_NAME;

    // Opens a fresh list, plays bridge.lvl through the loading screen and ends the run at about
    // `seconds`. With dieOnce, it joins one runner with Space and kills it first.
    const auto finishWith = [&](float seconds, bool dieOnce) -> std::shared_ptr<GameScene>
    {
        const auto menu = openFromMainMenu();
        EXPECT_TRUE(menu);
        if (!menu)
            return nullptr;
        pressKey(KeyboardKey::DOWN);
        EXPECT_EQ(menu->getFocusedEntry()->fileName, "bridge.lvl");
        pressKey(KeyboardKey::RETURN);
        // Through the loading screen, as the game's own levels.
        const auto loading = current<LoadingMenu>();
        EXPECT_TRUE(loading);
        runWhile(loading);
        const auto scene = current<GameScene>();
        EXPECT_TRUE(scene);
        if (!scene)
            return nullptr;
        // Non-null only for a game started from a level file.
        const auto* own = MyLevelGame::of(scene->getGame().get());
        EXPECT_TRUE(own);
        // The game holds the file's full path, and id 0.
        EXPECT_EQ(scene->getGame()->fileName, path);
        EXPECT_EQ(scene->getGame()->id, 0);
        // A runner who joins and falls at once stays down: the clock runs on without moving anyone.
        if (dieOnce)
        {
            pressKey(KeyboardKey::SPACE);
            EXPECT_EQ(scene->getPlayers().size(), 1U);
            if (!scene->getPlayers().empty())
                scene->getPlayers().front()->die();
        }
        // Moves the clock just past the wanted time, whatever has already passed: with 0.5 s gone
        // and seconds 2.0, the step is 1.501 s.
        scene->update(seconds - scene->getElapsedTime() + 0.001F);
        scene->finish();
        return scene;
    };

    auto scene = finishWith(2.0F, true);
    ASSERT_TRUE(scene);
    // The third finish line announces a first finish as a new best.
    EXPECT_EQ(scene->getFinishLines()[2]->getText(), "New best!");
    const auto best = application->getMyBest("bridge.lvl");
    ASSERT_TRUE(best);
    EXPECT_NEAR(best->time, 2.0, 0.02);
    EXPECT_EQ(best->deaths, 1);
    // Read back from disk: the best in memory is also the one saved.
    MyRecordsFile::Table stored = MyRecordsFile(myRecords).read();
    ASSERT_EQ(stored.count("bridge.lvl"), 1U);
    EXPECT_NEAR(stored["bridge.lvl"].time, best->time, 1e-9);

    // Slower, without dying: the time stands, the deaths fall; each kept on its own.
    scene = finishWith(3.0F, false);
    ASSERT_TRUE(scene);
    // The slower time leaves the best line starting with the old 2.0 seconds.
    EXPECT_EQ(scene->getFinishLines()[2]->getText().rfind("Best: 2.0", 0), 0U);
    stored = MyRecordsFile(myRecords).read();
    EXPECT_NEAR(stored["bridge.lvl"].time, best->time, 1e-9);
    // The deaths fall to 0 though that run's time did not count.
    EXPECT_EQ(stored["bridge.lvl"].deaths, 0);

    // The game's own progress and records know nothing of it.
    EXPECT_EQ(application->getMaxLevel(), 0U);
    // Neither the game's save nor its own records file is written by a finish of the player's own
    // level.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(saveFolder.path() + "/save.dat")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(saveFolder.path() + "/records.json")));

    // Leading on from the finish goes back to the list, which shows the best.
    for (uint32_t step = 0; step < GameScene::CONTINUE_DELAY_STEPS; ++step)
        scene->fixedStep();
    // Space is taken only after CONTINUE_DELAY_STEPS fixed steps; the zero-time update acts on it
    // without moving the clock.
    pressKey(KeyboardKey::SPACE);
    scene->update(0.0F);
    // Each screen is let go of before the next: one kept alive would still take the presses.
    scene.reset();
    {
        const auto menu = current<MyLevelsMenu>();
        ASSERT_TRUE(menu);
        // Row 1 is bridge, now showing the best in the same words describeBest gives.
        EXPECT_EQ(menu->getShownRows()[1].second,
                  MyLevelsMenu::describeBest(*application->getMyBest("bridge.lvl")));
    }

    // Escape in play goes back to the list as well.
    pressKey(KeyboardKey::DOWN);
    pressKey(KeyboardKey::RETURN);
    // Waits out the loading screen before Escape, so the press lands on the game itself.
    runWhile(current<LoadingMenu>());
    ASSERT_TRUE(current<GameScene>());
    pressKey(KeyboardKey::ESCAPE);
    EXPECT_TRUE(current<MyLevelsMenu>());
}

// The file is broken after the list has chosen it but before the loading screen reads it.
TEST_F(MyLevelsMenuTest, ALevelThatStopsLoadingBetweenTheListAndThePlaySaysSo)
{
    const std::string path = writeLevel("moving.lvl", goodLevel());
    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    pressKey(KeyboardKey::RETURN);
    const auto loading = current<LoadingMenu>();
    ASSERT_TRUE(loading);
    // Overwritten while the loading screen is current.
    writeLevel("moving.lvl", "{");
    testing::internal::CaptureStderr();
    runWhile(loading);
    const std::string log = testing::internal::GetCapturedStderr();
    const auto back = current<MyLevelsMenu>();
    ASSERT_TRUE(back);
    // The notice names the level by its title, while the log line gives the full path.
    EXPECT_EQ(back->getNotice()->getText(), "moving could not be loaded: not JSON: missing a name for object "
                                            "member at offset 1");
    EXPECT_NE(log.find("My level " + path + " could not be loaded"), std::string::npos) << log;
}

TEST_F(MyLevelsMenuTest, TheListScrollsByKeysPadWheelAndFinger)
{
    // Twelve levels, in number order: level1 to level12, with level10 after level9.
    for (int i = 1; i <= 12; ++i)
        writeLevel("level" + std::to_string(i) + ".lvl", goodLevel());
    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getEntries().size(), 12U);
    // Only VISIBLE_ROWS rows are shown; the checks below put that at eight, as entries[7] is read
    // and entries[8] is not.
    ASSERT_EQ(menu->getShownRows().size(), MyLevelsMenu::VISIBLE_ROWS);
    EXPECT_EQ(menu->getShownRows().front().first, "level1");
    // Only the rows shown have been read.
    EXPECT_TRUE(menu->getEntries()[7].checked);
    EXPECT_FALSE(menu->getEntries()[8].checked);

    // Down to the last row, then once more: the list moves on, the focus stays on the bottom row.
    for (std::size_t i = 1; i < MyLevelsMenu::VISIBLE_ROWS; ++i)
        pressKey(KeyboardKey::DOWN);
    EXPECT_EQ(menu->getFirstShown(), 0U);
    EXPECT_EQ(menu->getFocusedEntry()->title, "level8");
    pressKey(KeyboardKey::DOWN);
    // The eighth Down leaves the focus on the bottom row and moves the first shown row from 0 to
    // 1.
    EXPECT_EQ(menu->getFirstShown(), 1U);
    EXPECT_EQ(menu->getFocusedEntry()->title, "level9");
    EXPECT_EQ(menu->getShownRows().back().first, "level9");
    // Scrolling reads the entry that comes into view and no further.
    EXPECT_TRUE(menu->getEntries()[8].checked);
    EXPECT_FALSE(menu->getEntries()[9].checked);

    // Each press with the first shown row it must leave. The last first row is 12 - 8 = 4, so End
    // and the right shoulder stop at 4. A wheel notch moves one row: 4 - 2 = 2, and 2 + 5 = 7 is
    // held to 4.
    const struct
    {
        const char* name;
        void (*press)();
        std::size_t firstShown;
    } steps[] = {
        {"pad down past the end", [] { pressPad(GamepadButton::DPAD_DOWN); }, 2},
        {"page up", [] { pressKey(KeyboardKey::PRIOR); }, 0},
        {"end", [] { pressKey(KeyboardKey::END); }, 4},
        {"home", [] { pressKey(KeyboardKey::HOME); }, 0},
        {"right shoulder", [] { pressPad(GamepadButton::RIGHT_SHOULDER); }, 4},
        {"wheel up two notches", [] { testing_support::turnWheel(2.0F, tessel::Vector2()); }, 2},
        {"wheel down five", [] { testing_support::turnWheel(-5.0F, tessel::Vector2()); }, 4},
        {"left shoulder", [] { pressPad(GamepadButton::LEFT_SHOULDER); }, 0},
    };
    for (const auto& step : steps)
    {
        step.press();
        EXPECT_EQ(menu->getFirstShown(), step.firstShown) << step.name;
    }
    // A finger dragged up by three rows shows three rows further down. The window shows the design
    // height of 768 units whole, from -1 to 1.
    const tessel::Vector2 top(0.0F, 0.0F);
    // The window spans 2 units for 768 design units, so one row is ROW_SPACING / 384 window units.
    const float rowInWindow = MyLevelsMenu::ROW_SPACING / (768.0F / 2.0F);
    // Three rows plus 0.01, so the drag does not fall just short of the third row.
    testing_support::touchAndLift(top, top + tessel::Vector2(0.0F, 3.0F * rowInWindow + 0.01F));
    EXPECT_EQ(menu->getFirstShown(), 3U);
    EXPECT_EQ(currentScene(), menu) << "a drag plays nothing";
    EXPECT_EQ(menu->getShownRows().front().first, "level4");
}

TEST_F(MyLevelsMenuTest, PointerAndFingerPlayTheLevelTheyChoose)
{
    writeLevel("first.lvl", goodLevel());
    writeLevel("second.lvl", goodLevel());
    // A mouse click and a tap, both aimed at a screen point.
    const struct
    {
        const char* name;
        void (*choose)(const tessel::Vector2& where);
    } ways[] = {
        {"click", testing_support::clickAt},
        {"tap", [](const tessel::Vector2& where) { testing_support::touchAndLift(where, where); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        auto menu = openFromMainMenu();
        ASSERT_TRUE(menu);
        // The record column of the second row: the whole row takes the press.
        ASSERT_EQ(menu->getShownRows().size(), 2U);
        // The record label of the second row is a part of the row away from its title.
        const auto record = menu->getRecordLabel(1);
        ASSERT_TRUE(record);
        way.choose(testing_support::screenPointOf(record));
        const auto loading = current<LoadingMenu>();
        ASSERT_TRUE(loading);
        // The loading screen holds the game for the chosen file: second.lvl, not the first row's.
        EXPECT_EQ(MyLevelGame::of(loading->getGame().get())->getRecordName(), "second.lvl");

        // Back from a fresh list: the Back button takes a click and a tap alike.
        menu = openFromMainMenu();
        // A fresh list is opened, as the chosen level left it.
        way.choose(testing_support::screenPointOf(menu->getBackButton()));
        EXPECT_TRUE(current<MainMenu>());
    }
}

TEST_F(MyLevelsMenuTest, TheMainMenuOpensItByClickTapKeysAndPadAndEveryBackPressReturns)
{
    writeLevel("one.lvl", goodLevel());
    // Four ways into the list, each tried with all three back presses: twelve runs.
    const struct
    {
        const char* name;
        void (*open)(const MainMenu& menu);
    } ways[] = {
        {"click", [](const MainMenu& menu)
         { testing_support::clickAt(testing_support::screenPointOf(menu.getMyLevelsButton())); }},
        {"tap",
         [](const MainMenu& menu)
         {
             const auto where = testing_support::screenPointOf(menu.getMyLevelsButton());
             testing_support::touchAndLift(where, where);
         }},
        // Up from Play is Worlds, and up again My levels.
        {"up twice and Return",
         [](const MainMenu&)
         {
             pressKey(KeyboardKey::UP);
             pressKey(KeyboardKey::UP);
             pressKey(KeyboardKey::RETURN);
         }},
        {"d-pad up twice and START",
         [](const MainMenu&)
         {
             pressPad(GamepadButton::DPAD_UP);
             pressPad(GamepadButton::DPAD_UP);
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
            // A fresh main menu each run, so the focus starts from the same button.
            tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
            const auto mainMenu = current<MainMenu>();
            ASSERT_TRUE(mainMenu);
            mainMenu->draw();
            ASSERT_TRUE(mainMenu->getMyLevelsButton());
            // Checks the button's caption as well as its presence.
            EXPECT_EQ(mainMenu->getMyLevelsButton()->getLabel()->getText(), "My levels");
            way.open(*mainMenu);
            ASSERT_TRUE(current<MyLevelsMenu>());
            back.press();
            EXPECT_TRUE(current<MainMenu>());
        }
}

TEST_F(MyLevelsMenuTest, PlayStartsTheFileAtOnceAndALevelThatDoesNotLoadOpensTheListSayingWhy)
{
    const std::string path = writeLevel("tower.lvl", goodLevel());
    // A restart with --play opens the game scene at once, with no menu before it.
    restartWith({"--play", path});
    const auto scene = current<GameScene>();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->hasLevel());
    ASSERT_TRUE(MyLevelGame::of(scene->getGame().get()));
    EXPECT_EQ(scene->getGame()->fileName, path);
    // Nothing is queued for the main menu, as it never shows.
    EXPECT_TRUE(Application::getFirstPictures().empty()) << "no main menu to load ahead";
    pressKey(KeyboardKey::ESCAPE);
    // Leaving the played file opens the list, not the main menu.
    EXPECT_TRUE(current<MyLevelsMenu>());

    const std::string broken = writeLevel("broken.lvl", "{");
    testing::internal::CaptureStderr();
    restartWith({"--play", broken});
    // Ends the capture: the load failure's log line is not checked here.
    testing::internal::GetCapturedStderr();
    const auto menu = current<MyLevelsMenu>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getNotice()->getText(),
              "broken could not be loaded: not JSON: missing a name for object member at offset 1");
    // A file that does not load opens the list, and the run's exit status stays 0.
    EXPECT_EQ(tessel::theEngine().getExitStatus(), 0);
}

TEST_F(MyLevelsMenuTest, PlayAndWatchRefuseWhatTheyCannotGoWith)
{
    const std::string path = writeLevel("tower.lvl", goodLevel());
    // Each argument set the command line refuses, with the start of the line it logs. "-test" is
    // given with one dash, as it stands.
    const struct
    {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--watch"}, "--watch needs --play FILE"},
        {{"--play", path, "-test", path}, "--play and -test cannot both be given"},
        {{"--play", path, "--host"}, "--play cannot be given with --host or --join"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStderr();
        restartWith(c.args);
        const std::string log = testing::internal::GetCapturedStderr();
        // The log line ends with the exit status given.
        EXPECT_NE(log.find(std::string(c.line) + "; the run stops with exit status 2"), std::string::npos)
            << log;
        EXPECT_EQ(tessel::theEngine().getExitStatus(), tessel::Engine::EXIT_BAD_INPUT);
        // The engine is no longer active after a refused start.
        EXPECT_FALSE(tessel::theEngine().isActive());
    }
}

TEST_F(MyLevelsMenuTest, WatchRestartsTheLevelWhenItsFileChangesAndKeepsItThroughABrokenSave)
{
    const std::string path = writeLevel("draft.lvl", goodLevel());
    // This capture is ended by the first GetCapturedStderr in the loop below.
    testing::internal::CaptureStderr();
    restartWith({"--play", path, "--watch"});
    auto playing = current<GameScene>();
    ASSERT_TRUE(playing);
    // Twice a second of frames, at the fixed step: a whole second sees every change.
    constexpr int SECOND = 60;
    runFrames(SECOND);
    // With the file untouched, the same scene object is still current.
    EXPECT_EQ(currentScene(), playing) << "an unchanged file restarts nothing";

    // Each save with whether the level restarts and the log line it brings. The good texts differ
    // from one another only by trailing newlines, so each good save still changes the file's text.
    const struct
    {
        const char* name;
        std::string text;
        bool restarts;
        const char* logged;
    } saves[] = {
        {"saved again", goodLevel() + "\n", true, "draft.lvl changed: the level starts again"},
        {"caught half written", goodLevel().substr(0, 100), false,
         "draft.lvl changed but cannot be played (not JSON: "},
        {"saved whole", goodLevel() + "\n\n", true, "draft.lvl changed: the level starts again"},
        {"emptied", "", false, "draft.lvl changed but cannot be played (not JSON: the document is empty"},
    };
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.name);
        // Ends the open capture and starts one, so the log read below holds only this save's
        // lines.
        testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        writeLevel("draft.lvl", save.text);
        runFrames(SECOND);
        const std::string log = testing::internal::GetCapturedStderr();
        // Reopened at once, so the next GetCapturedStderr has a capture to end.
        testing::internal::CaptureStderr();
        EXPECT_NE(log.find(save.logged), std::string::npos) << log;
        const auto now = current<GameScene>();
        ASSERT_TRUE(now);
        // A restart shows as a new GameScene; a save that cannot be played leaves the running one
        // in place.
        EXPECT_EQ(now != playing, save.restarts);
        EXPECT_EQ(now->getGame()->fileName, path);
        EXPECT_TRUE(now->hasLevel());
        // The next save is compared with whatever is running now.
        playing = now;
    }

    // Back in the list, the next good save plays the level again.
    pressKey(KeyboardKey::ESCAPE);
    ASSERT_TRUE(current<MyLevelsMenu>());
    writeLevel("draft.lvl", goodLevel());
    // The watch still runs from the list: a good save opens the game again.
    runFrames(SECOND);
    // Ends the last capture opened in the loop.
    testing::internal::GetCapturedStderr();
    const auto again = current<GameScene>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getGame()->fileName, path);
}
