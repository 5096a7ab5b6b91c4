/*
 * Covers the level menu's layout and unlocking, the record and gem labels drawn from saved
 * finishes, the digit-key and gamepad shortcuts that start games, the loading menu's
 * frame-by-frame loading, the -test switch, and which music theme plays on each scene. The fixture
 * registers game resources and delivers synthetic events through the engine's dispatcher.
 * sevenLevels builds the seven definitions 001.lvl to 007.lvl. Tests that need saved progress set
 * arguments with the empty renderer and a temporary save folder before they construct Application.
 */
#include "app/Application.h"
#include "level/LevelDefinition.h"
#include "menus/LevelMenu.h"
#include "menus/LoadingMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/input/Gamepad.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>

using namespace Grimvale;
using tessel::Vector2;

namespace
{
class MenuTest : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        testing_support::addGameResources();
    }

    static std::shared_ptr<tessel::scene::Scene> currentScene()
    {
        return tessel::theEngine().getSceneManager()->getScene();
    }

    // Both calls are made so that the event's effect, such as a scene change, can be checked as
    // soon as deliver returns.
    static void deliver(const std::shared_ptr<tessel::Event>& event)
    {
        tessel::theEngine().getEventDispatcher()->dispatchEvent(event, nullptr);
        tessel::theEngine().getEventDispatcher()->dispatchEvents();
    }

    static void press(tessel::KeyboardKey key)
    {
        auto event = std::make_shared<tessel::KeyboardEvent>();
        event->type = tessel::KEY_PRESSED;
        event->key = key;
        deliver(event);
    }

    static LevelMenu::LevelDefinitions sevenLevels()
    {
        LevelMenu::LevelDefinitions definitions;
        for (int id = 1; id <= 7; ++id)
        {
            char name[32];
            // "00%d" gives 001.lvl to 007.lvl for the ids used here.
            std::snprintf(name, sizeof(name), "00%d.lvl", id);
            definitions.push_back(
                std::make_shared<LevelDefinition>(id, name, "level" + std::to_string(id) + ".png",
                                                  "level" + std::to_string(id) + "_locked.png"));
        }
        return definitions;
    }
};
} // namespace

TEST_F(MenuTest, LevelButtonsOpenWithProgressUpToTheFourth)
{
    testing_support::TempDirectory saveFolder;
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", saveFolder.path()});
    // Constructed after setArgs, so the arguments are already in place when it starts.
    Application application;

    // The open levels run from 1 to min(progress + 1, 4): progress 0 opens one level, progress 1
    // opens two, and both 4 and 9 open four.
    const struct
    {
        uint32_t progress;
        std::vector<bool> enabled; // levels 1 to 7
    } cases[] = {
        {0, {true, false, false, false, false, false, false}},
        {1, {true, true, false, false, false, false, false}},
        {4, {true, true, true, true, false, false, false}},
        {9, {true, true, true, true, false, false, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.progress);
        application.setMaxLevel(c.progress);
        const auto menu = LevelMenu::create(sevenLevels());
        ASSERT_EQ(menu->getLevelButtons().size(), 7U);
        for (const auto& [button, definition] : menu->getLevelButtons())
            EXPECT_EQ(button->isEnabled(), c.enabled[static_cast<std::size_t>(definition->getId() - 1)])
                << "level " << definition->getId();
    }
    // Ids 0 and -1 are never unlocked, however high the progress.
    EXPECT_FALSE(LevelMenu::isUnlocked(0, 100));
    EXPECT_FALSE(LevelMenu::isUnlocked(-1, 100));
}

TEST_F(MenuTest, FinishedLevelsCarryAStarAndTheirBestTime)
{
    testing_support::TempDirectory saveFolder;
    tessel::setArgs({"grimvale", "--renderer", "empty", "--save-dir", saveFolder.path()});
    Application application;
    // Level 1 is finished in 12.5 seconds with 7 gems; level 5 has no gems, so it should get no
    // gem label.
    application.addFinish(1, 12.5, 2, 7);
    application.addFinish(5, 61.25, 0, 0);

    const auto menu = LevelMenu::create(sevenLevels());
    ASSERT_EQ(menu->getRecordLabels().size(), 2U);
    const struct
    {
        int32_t id;
        const char* time;
        Vector2 button;
    } cases[] = {{1, "12.50 s", {-300, 200}}, {5, "61.25 s", {0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        // at() throws if the menu made no labels for that id, which also fails the test.
        const auto& labels = menu->getRecordLabels().at(c.id);
        ASSERT_EQ(labels.size(), 2U);
        EXPECT_EQ(labels[0]->getText(), "*");
        EXPECT_EQ(labels[1]->getText(), c.time);
        // On the button's picture (200 x 150 units at the menu's scale), which carries them along.
        for (const auto& label : labels)
        {
            EXPECT_LT(std::abs(label->getPosition().x - c.button.x), 100.0F);
            EXPECT_LT(std::abs(label->getPosition().y - c.button.y), 75.0F);
        }
    }
    // The most gems beside the star, on the button's picture; none where no gem was collected.
    ASSERT_EQ(menu->getGemLabels().size(), 1U);
    const auto& gems = menu->getGemLabels().at(1);
    EXPECT_EQ(gems->getText(), "7");
    EXPECT_LT(std::abs(gems->getPosition().x - -300.0F), 100.0F);
    EXPECT_LT(std::abs(gems->getPosition().y - 200.0F), 75.0F);
    // The gem count sits left of the button's centre, across from the star.
    EXPECT_LT(gems->getPosition().x, -300.0F); // left of the middle, across from the star
}

TEST_F(MenuTest, SevenLevelsFillTwoRowsAndStartTheThird)
{
    // Columns 300 units apart and rows 200 units apart, three per row, so level 7 starts the third
    // row at (-300, -200).
    const Vector2 expected[] = {{-300, 200}, {0, 200}, {300, 200}, {-300, 0}, {0, 0}, {300, 0}, {-300, -200}};
    const auto menu = LevelMenu::create(sevenLevels());
    for (const auto& [button, definition] : menu->getLevelButtons())
    {
        EXPECT_EQ(button->getPosition(), expected[definition->getId() - 1])
            << "level " << definition->getId();
        // The focused one a little larger.
        const float scale = menu->getFocus().isHighlighted(button) ? 0.5F * MenuFocus::FOCUS_SCALE : 0.5F;
        EXPECT_EQ(button->getScale(), Vector2(scale, scale));
    }
    EXPECT_EQ(menu->getBackButton()->getPosition(), Vector2(0.0F, -344.0F));
}

TEST_F(MenuTest, DigitKeysStartAnyLevelThroughTheLoadingMenu)
{
    tessel::theEngine().getSceneManager()->setScene(LevelMenu::create(sevenLevels()));
    // Q is not a digit, so the menu stays.
    press(tessel::KeyboardKey::Q);
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelMenu>(currentScene()));

    press(tessel::KeyboardKey::KEY_7); // locked in the menu, open to the key
    const auto loading = std::dynamic_pointer_cast<LoadingMenu>(currentScene());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->getGame()->id, 7);
    EXPECT_EQ(loading->getGame()->fileName, "007.lvl");
    EXPECT_EQ(loading->getGame()->mode, 2);
}

// In the main menu the pad's A goes straight to a GameScene for level 1, with no loading menu in
// between.
TEST_F(MenuTest, GamepadAInTheMainMenuSkipsTheLoadingScreen)
{
    tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
    auto event = std::make_shared<tessel::GamepadEvent>();
    event->type = tessel::GAMEPAD_BUTTON;
    event->gamepad = std::make_shared<tessel::input::Gamepad>(0);
    event->button = tessel::GamepadButton::BUTTON_A;
    event->pressed = true;
    deliver(event);
    const auto scene = std::dynamic_pointer_cast<GameScene>(currentScene());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getGame()->id, 1);
    EXPECT_EQ(scene->getGame()->fileName, "001.lvl");
}

// The loading menu loads one of its 111 files per frame and swaps to the game scene on frame 112.
// It is held only through a weak_ptr so that expired() can show it was released; the five extra
// frames show that no second game scene replaces the first.
TEST_F(MenuTest, LoadingMenuMakesOneGameSceneInFrame112)
{
    auto& engine = tessel::theEngine();
    const auto game = std::make_shared<Game>(1, testing_support::testDataFolder() + "/scenes/flow.lvl");
    engine.getSceneManager()->setScene(LoadingMenu::create(game));
    const std::weak_ptr<LoadingMenu> loading = std::dynamic_pointer_cast<LoadingMenu>(currentScene());
    ASSERT_EQ(loading.lock()->getFileNames().size(), 111U);

    for (int frame = 1; frame <= 111; ++frame)
        engine.run();
    EXPECT_EQ(currentScene(), loading.lock());
    EXPECT_EQ(loading.lock()->getLoadedCount(), 111U);

    engine.run();
    const auto scene = std::dynamic_pointer_cast<GameScene>(currentScene());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getGame(), game);
    EXPECT_TRUE(loading.expired());
    for (int frame = 0; frame < 5; ++frame)
        engine.run();
    EXPECT_EQ(currentScene(), scene);
}

TEST_F(MenuTest, TestSwitchStartsTheLevelAsLevelZero)
{
    // -test starts a GameScene directly, with id 0 and the named file.
    tessel::setArgs({"grimvale", "-test", "flow.lvl"});
    const auto scene = std::dynamic_pointer_cast<GameScene>(Application::createFirstScene());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getGame()->id, 0);
    EXPECT_EQ(scene->getGame()->fileName, "flow.lvl");

    // "-test" with nothing after it is as if it were absent.
    tessel::setArgs({"grimvale", "--frames", "3", "-test"});
    EXPECT_TRUE(std::dynamic_pointer_cast<MainMenu>(Application::createFirstScene()));
}

// Both menus share the menu theme, level 3 plays caves, and the test level plays the default
// theme. Its finish stops the music, giving an empty Guid, and Escape back to the level menu
// brings the menu theme back.
TEST_F(MenuTest, MenusShareTheirThemeEachLevelPlaysItsOwnAndTheFinishEndsIt)
{
    auto& sound = SoundManager::getInstance();
    auto& scenes = *tessel::theEngine().getSceneManager();
    scenes.setScene(MainMenu::create());
    EXPECT_EQ(sound.getMusicGuid(), MusicTheme::menu());
    scenes.setScene(LevelMenu::create(sevenLevels()));
    EXPECT_EQ(sound.getMusicGuid(), MusicTheme::menu());

    // The game's level list names the caves theme for level 3.
    scenes.setScene(GameScene::create(std::make_shared<Game>(3, "003.lvl")));
    EXPECT_EQ(sound.getMusicGuid(), *MusicTheme::find("caves"));

    // A level the list does not know (the test level) plays the default theme until its finish.
    const auto scene =
        GameScene::create(std::make_shared<Game>(0, testing_support::testDataFolder() + "/scenes/flow.lvl"));
    ASSERT_TRUE(scene);
    scenes.setScene(scene);
    EXPECT_EQ(sound.getMusicGuid(), *MusicTheme::find(MusicTheme::DEFAULT_LEVEL_THEME));
    scene->finish();
    EXPECT_EQ(sound.getMusicGuid(), tessel::audio::Guid()) << "the level music stops for the jingle";

    press(tessel::KeyboardKey::ESCAPE);
    ASSERT_TRUE(std::dynamic_pointer_cast<LevelMenu>(currentScene()));
    EXPECT_EQ(sound.getMusicGuid(), MusicTheme::menu());
}
