/*
 * Drives the main menu and the level menu through simulated key, d-pad and stick presses and
 * pointer moves, and checks where MenuFocus lands. The fixture makes a menu the current scene and
 * draws it once before any input. openLevelMenu sets the application's progress before creating
 * the menu. Steering maps each Direction to a key or pad button, so the same focus paths run for
 * the arrow keys, the d-pad and the left stick. Further tests check the starting focus, which
 * inputs activate or leave each menu, the locked-level hint, and that the pointer moves the focus.
 */
#include "menus/MenuFocus.h"
#include "app/Application.h"
#include "level/LevelDefinition.h"
#include "menus/LevelMenu.h"
#include "menus/LoadingMenu.h"
#include "menus/MainMenu.h"
#include "menus/SettingsMenu.h"
#include "scenes/Game.h"
#include "support/GameFixture.h"
#include "support/MenuInput.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/scene/Sprite.h"

#include <gtest/gtest.h>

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
class MenuFocusTest : public testing_support::GameFixture
{
protected:
    // Drawn once, as a player would see it before moving the pointer.
    static std::shared_ptr<MainMenu> openMainMenu()
    {
        tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
        currentScene()->draw();
        // Gives null if the current scene is not a MainMenu; callers assert on that before using
        // it.
        return std::dynamic_pointer_cast<MainMenu>(currentScene());
    }

    std::shared_ptr<LevelMenu> openLevelMenu(uint32_t progress)
    {
        // Progress is set before the menu is created; the tests expect the new menu's open levels
        // and starting focus to follow it.
        application->setMaxLevel(progress);
        tessel::theEngine().getSceneManager()->setScene(LevelMenu::create());
        currentScene()->draw();
        return std::dynamic_pointer_cast<LevelMenu>(currentScene());
    }

    static std::string caption(const std::shared_ptr<tessel::gui::Button>& button)
    {
        // Gives an empty string for a null button or one without a label, so a comparison fails
        // instead of dereferencing null.
        return button && button->getLabel() ? button->getLabel()->getText() : "";
    }
};

// One way of moving: the arrow keys, the d-pad or the left stick.
struct Steering
{
    const char* name;
    // Indexed by the Direction's value in steer, so both arrays must list LEFT, RIGHT, UP, DOWN in
    // the enum's order.
    KeyboardKey keys[4];
    GamepadButton pad[4];
    // Chooses which array steer reads; the other is left value-initialised and never read.
    bool usesPad;
};

const Steering STEERINGS[] = {
    {"ArrowKeys", {KeyboardKey::LEFT, KeyboardKey::RIGHT, KeyboardKey::UP, KeyboardKey::DOWN}, {}, false},
    {"DPad",
     {},
     {GamepadButton::DPAD_LEFT, GamepadButton::DPAD_RIGHT, GamepadButton::DPAD_UP, GamepadButton::DPAD_DOWN},
     true},
    {"LeftStick",
     {},
     {GamepadButton::LEFT_STICK_LEFT, GamepadButton::LEFT_STICK_RIGHT, GamepadButton::LEFT_STICK_UP,
      GamepadButton::LEFT_STICK_DOWN},
     true},
};

// The Direction's underlying value is used directly as the array index, so this steering works
// only while the enum's order matches the arrays.
void steer(const Steering& steering, MenuFocus::Direction direction)
{
    const auto index = static_cast<std::size_t>(direction);
    if (steering.usesPad)
        pressPad(steering.pad[index]);
    else
        pressKey(steering.keys[index]);
}

class MenuSteeringTest : public MenuFocusTest, public testing::WithParamInterface<Steering>
{
};
} // namespace

TEST_P(MenuSteeringTest, MainMenuFocusStartsOnPlayAndMovesToTheNearestButtonAhead)
{
    using Direction = MenuFocus::Direction;
    const auto menu = openMainMenu();
    ASSERT_TRUE(menu);
    // The unfocused scale of each button: Play 1.5, Worlds 0.9, My levels 0.8, and 1.0 for the
    // rest. The focused button's scale is this base multiplied by FOCUS_SCALE.
    const auto baseScale = [&](const std::shared_ptr<tessel::gui::Button>& button)
    {
        if (button == menu->getPlayButton())
            return 1.5F;
        if (button == menu->getWorldsButton())
            return 0.9F;
        return button == menu->getMyLevelsButton() ? 0.8F : 1.0F;
    };
    EXPECT_EQ(caption(menu->getFocus().getFocused()), "Play");

    // The focus expected after each step. The repeated steps (UP at My levels, LEFT and DOWN at
    // Fullscreen) show that a move with no button ahead keeps the focus where it is.
    const struct
    {
        Direction direction;
        const char* focused;
    } path[] = {
        {Direction::RIGHT, "Exit"},      {Direction::UP, "Settings"},     {Direction::LEFT, "Worlds"},
        {Direction::UP, "My levels"},    {Direction::UP, "My levels"},    {Direction::DOWN, "Worlds"},
        {Direction::DOWN, "Play"},       {Direction::LEFT, "Fullscreen"}, {Direction::LEFT, "Fullscreen"},
        {Direction::DOWN, "Fullscreen"}, {Direction::RIGHT, "Play"},      {Direction::UP, "Worlds"},
        {Direction::UP, "My levels"},    {Direction::RIGHT, "Settings"},  {Direction::DOWN, "Exit"},
        {Direction::LEFT, "Play"},
    };
    for (const auto& step : path)
    {
        steer(GetParam(), step.direction);
        const auto& focused = menu->getFocus().getFocused();
        EXPECT_EQ(caption(focused), step.focused);
        // Only the focused button is enlarged and lit, and the glow sits on it.
        for (const auto& button :
             {menu->getPlayButton(), menu->getFullscreenButton(), menu->getSettingsButton(),
              menu->getExitButton(), menu->getMyLevelsButton(), menu->getWorldsButton()})
        {
            // For example, with Play focused it expects 1.5 * FOCUS_SCALE for Play, 0.9 for Worlds
            // and 1.0 for Exit.
            const float expected = baseScale(button) * (button == focused ? MenuFocus::FOCUS_SCALE : 1.0F);
            EXPECT_FLOAT_EQ(button->getScale().x, expected) << caption(button);
            EXPECT_EQ(button->getLabel()->getColor() == MenuFocus::FOCUS_CAPTION_COLOR, button == focused)
                << caption(button);
        }
        ASSERT_TRUE(menu->getFocus().getGlow());
        // The glow only has to be within 40 units of the focused button on each axis, not exactly
        // on its centre.
        EXPECT_NEAR(menu->getFocus().getGlow()->getPosition().x, focused->getPosition().x, 40.0F);
        EXPECT_NEAR(menu->getFocus().getGlow()->getPosition().y, focused->getPosition().y, 40.0F);
    }
    // None of the steps above may switch scenes; moving the focus only highlights.
    EXPECT_TRUE(std::dynamic_pointer_cast<MainMenu>(currentScene())) << "moving never activates";
}

TEST_P(MenuSteeringTest, LevelMenuGridMovesByRowsAndColumnsAndLockedLevelsSayWhatOpensThem)
{
    using Direction = MenuFocus::Direction;
    const auto menu = openLevelMenu(1);
    ASSERT_TRUE(menu);
    // Progress 1 opens levels 1 and 2, and the focus starts on the newer of the two.
    ASSERT_EQ(menu->getLevelButtons().size(), 7U);
    EXPECT_EQ(menu->getFocusName(), "level 2");

    // The grid holds three levels per row with Back below the last row: RIGHT from level 3 stays
    // put, and DOWN from level 7 reaches Back. Locked levels 3 and 4 name the level that opens
    // them, levels 5 to 7 point to their digit key, and open levels and Back hide the hint.
    const struct
    {
        Direction direction;
        const char* focused;
        const char* hint; // nullptr: hidden
    } path[] = {
        {Direction::RIGHT, "level 3", "Finish level 2 to open"},
        {Direction::RIGHT, "level 3", "Finish level 2 to open"},
        {Direction::DOWN, "level 6", "Press 6 on the keyboard to play it"},
        {Direction::LEFT, "level 5", "Press 5 on the keyboard to play it"},
        {Direction::LEFT, "level 4", "Finish level 3 to open"},
        {Direction::UP, "level 1", nullptr},
        {Direction::DOWN, "level 4", "Finish level 3 to open"},
        {Direction::DOWN, "level 7", "Press 7 on the keyboard to play it"},
        {Direction::DOWN, "Back", nullptr},
        {Direction::UP, "level 5", "Press 5 on the keyboard to play it"},
    };
    for (const auto& step : path)
    {
        steer(GetParam(), step.direction);
        EXPECT_EQ(menu->getFocusName(), step.focused);
        // The hint label always exists; only its visibility and text change with the focus.
        ASSERT_TRUE(menu->getLockedHint());
        EXPECT_EQ(menu->getLockedHint()->isVisible(), step.hint != nullptr) << step.focused;
        if (step.hint)
        {
            EXPECT_EQ(menu->getLockedHint()->getText(), step.hint);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, MenuSteeringTest, testing::ValuesIn(STEERINGS),
                         [](const testing::TestParamInfo<Steering>& info)
                         { return std::string(info.param.name); });

// Focus starts on the newest open level, which never goes past level 4: progress 0 gives level 1,
// 2 gives level 3, and 9 gives level 4.
TEST_F(MenuFocusTest, LevelMenuFocusStartsOnTheNewestOpenLevel)
{
    const struct
    {
        uint32_t progress;
        const char* focused;
    } cases[] = {{0, "level 1"}, {2, "level 3"}, {9, "level 4"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.progress);
        const auto menu = openLevelMenu(c.progress);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->getFocusName(), c.focused);
        // The starting level is open, so the hint starts hidden.
        EXPECT_FALSE(menu->getLockedHint()->isVisible());
    }
}

TEST_F(MenuFocusTest, EachMenuActivatesTheFocusWithItsOwnInputs)
{
    // Main menu: Space and A keep starting level 1 (tested with the shortcuts), so Enter and START
    // are the ones that open the focused button. Alt+Enter is the window's.
    const struct
    {
        const char* name;
        KeyboardKey key;
        uint32_t modifiers;
        GamepadButton pad;
        bool opensLevelMenu;
    } mainCases[] = {
        {"Enter", KeyboardKey::RETURN, 0, GamepadButton::NONE, true},
        {"START", KeyboardKey::NONE, 0, GamepadButton::START, true},
        {"Alt+Enter", KeyboardKey::RETURN, tessel::ALT_DOWN, GamepadButton::NONE, false},
        {"B", KeyboardKey::NONE, 0, GamepadButton::BUTTON_B, false},
        {"Escape", KeyboardKey::ESCAPE, 0, GamepadButton::NONE, false},
    };
    // The main menu is reopened for each case, because a successful activation leaves it.
    for (const auto& c : mainCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openMainMenu());
        if (c.pad != GamepadButton::NONE)
            pressPad(c.pad);
        else
            pressKey(c.key, c.modifiers);
        // Exactly one of the two scenes must be current: the level menu when the input activates,
        // otherwise still the main menu.
        EXPECT_EQ(std::dynamic_pointer_cast<LevelMenu>(currentScene()) != nullptr, c.opensLevelMenu);
        EXPECT_EQ(std::dynamic_pointer_cast<MainMenu>(currentScene()) != nullptr, !c.opensLevelMenu);
    }

    // Level menu: Enter, A and START open the focused level; on a locked one they only repeat why.
    for (const auto& [name, key, pad] : {std::make_tuple("Enter", KeyboardKey::RETURN, GamepadButton::NONE),
                                         std::make_tuple("A", KeyboardKey::NONE, GamepadButton::BUTTON_A),
                                         std::make_tuple("START", KeyboardKey::NONE, GamepadButton::START)})
    {
        SCOPED_TRACE(name);
        // Init-captures copy the structured bindings, because a lambda cannot capture structured
        // bindings directly before C++20.
        const auto activate = [key = key, pad = pad]
        {
            if (pad != GamepadButton::NONE)
                pressPad(pad);
            else
                pressKey(key);
        };
        // A new menu at progress 1 for each input, with the focus on level 2.
        auto menu = openLevelMenu(1);
        ASSERT_TRUE(menu);
        pressKey(KeyboardKey::RIGHT); // level 3, locked
        activate();
        // Activating a locked level must leave this very menu object as the scene.
        ASSERT_EQ(currentScene(), menu);
        EXPECT_EQ(menu->getLockedHint()->getText(), "Finish level 2 to open");

        pressKey(KeyboardKey::LEFT); // level 2, open
        activate();
        const auto loading = std::dynamic_pointer_cast<LoadingMenu>(currentScene());
        ASSERT_TRUE(loading);
        // Opening level 2 goes through the loading menu with a Game for id 2 and file 002.lvl.
        EXPECT_EQ(loading->getGame()->id, 2);
        EXPECT_EQ(loading->getGame()->fileName, "002.lvl");
    }
}

TEST_F(MenuFocusTest, EscapeBAndBackLeaveTheLevelMenuAndBackIsAButtonToo)
{
    for (const auto& [name, key, pad] : {std::make_tuple("Escape", KeyboardKey::ESCAPE, GamepadButton::NONE),
                                         std::make_tuple("B", KeyboardKey::NONE, GamepadButton::BUTTON_B),
                                         std::make_tuple("BACK", KeyboardKey::NONE, GamepadButton::BACK)})
    {
        SCOPED_TRACE(name);
        // At progress 0 the focus starts on level 1.
        ASSERT_TRUE(openLevelMenu(0));
        if (pad != GamepadButton::NONE)
            pressPad(pad);
        else
            pressKey(key);
        EXPECT_TRUE(std::dynamic_pointer_cast<MainMenu>(currentScene()));
    }
    const auto menu = openLevelMenu(0);
    // From level 1, three DOWN presses go to level 4, then level 7, then Back.
    pressKey(KeyboardKey::DOWN);
    pressKey(KeyboardKey::DOWN);
    pressKey(KeyboardKey::DOWN);
    ASSERT_EQ(menu->getFocusName(), "Back");
    pressKey(KeyboardKey::RETURN);
    EXPECT_TRUE(std::dynamic_pointer_cast<MainMenu>(currentScene()));
}

TEST_F(MenuFocusTest, ThePointerMovesTheFocusToTheButtonUnderItLockedOnesToo)
{
    const auto mainMenu = openMainMenu();
    ASSERT_TRUE(mainMenu);
    testing_support::movePointerOver(mainMenu->getExitButton());
    EXPECT_EQ(caption(mainMenu->getFocus().getFocused()), "Exit");
    testing_support::movePointerTo(tessel::Vector2(0.0F, 0.9F)); // the sky: the focus stays
    EXPECT_EQ(caption(mainMenu->getFocus().getFocused()), "Exit");
    // LEFT from the pointer-set focus on Exit reaches Play, just as in the keyboard path, so
    // pointer focus feeds the same navigation.
    pressKey(KeyboardKey::LEFT);
    EXPECT_EQ(caption(mainMenu->getFocus().getFocused()), "Play");

    const auto levelMenu = openLevelMenu(0);
    ASSERT_TRUE(levelMenu);
    // Level 4 is locked at progress 0, yet the pointer still focuses it and shows its hint.
    for (const auto& [button, definition] : levelMenu->getLevelButtons())
        if (definition->getId() == 4)
            testing_support::movePointerOver(button);
    EXPECT_EQ(levelMenu->getFocusName(), "level 4");
    EXPECT_EQ(levelMenu->getLockedHint()->getText(), "Finish level 3 to open");
    EXPECT_TRUE(levelMenu->getLockedHint()->isVisible());
}
