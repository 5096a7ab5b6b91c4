/*
 * Checks that every menu screen answers a back press (Escape, pad B or pad BACK) by switching to
 * the screen before it, read through Application::currentSceneName. testing::Combine pairs each of
 * the six WayBack entries with each of the three BackPress entries, giving 18 tests. The main
 * menu, having nothing before it, leads back to itself.
 */
#include "menus/MenuScreen.h"
#include "app/Application.h"
#include "menus/HostMenu.h"
#include "menus/JoinMenu.h"
#include "menus/LevelMenu.h"
#include "menus/MainMenu.h"
#include "menus/OnlineMenu.h"
#include "menus/SettingsMenu.h"
#include "support/EngineFixture.h"
#include "support/MenuInput.h"
#include "support/TestWorld.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace Grimvale;
using tessel::GamepadButton;
using tessel::KeyboardKey;

namespace
{
// A screen, and the screen its back press leads to.
struct WayBack
{
    const char* screen;
    // A factory function; makeScreen instantiations return each concrete screen as a MenuScreen
    // pointer.
    std::shared_ptr<MenuScreen> (*make)();
    const char* leadsTo;
};

template <typename Screen> std::shared_ptr<MenuScreen> makeScreen()
{
    return Screen::create();
}

const WayBack WAYS_BACK[] = {
    // The first screen has nowhere to go back to: it stays, and starts nothing.
    {"MainMenu", makeScreen<MainMenu>, "MainMenu"},
    {"LevelMenu", makeScreen<LevelMenu>, "MainMenu"},
    {"SettingsMenu", makeScreen<SettingsMenu>, "MainMenu"},
    {"OnlineMenu", makeScreen<OnlineMenu>, "MainMenu"},
    {"HostMenu", makeScreen<HostMenu>, "OnlineMenu"},
    {"JoinMenu", makeScreen<JoinMenu>, "OnlineMenu"},
};

// The back press: Escape, or a pad's B or BACK.
struct BackPress
{
    const char* name;
    KeyboardKey key;
    GamepadButton pad;
};

const BackPress BACK_PRESSES[] = {
    {"Escape", KeyboardKey::ESCAPE, GamepadButton::NONE},
    {"B", KeyboardKey::NONE, GamepadButton::BUTTON_B},
    {"BACK", KeyboardKey::NONE, GamepadButton::BACK},
};

class MenuScreenBackTest : public testing_support::EngineFixture,
                           public testing::WithParamInterface<std::tuple<WayBack, BackPress>>
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        testing_support::addGameResources();
    }
};
} // namespace

TEST_P(MenuScreenBackTest, EveryBackPressLeadsToTheScreenBefore)
{
    const auto& [way, press] = GetParam();
    // Not held here: a screen kept alive would still take the presses.
    tessel::theEngine().getSceneManager()->setScene(way.make());
    // Confirms the new screen is current before the press, so a failure on the last line points at
    // the back handling.
    ASSERT_EQ(Application::currentSceneName(), way.screen);
    // A pad of NONE marks a keyboard press.
    if (press.pad != GamepadButton::NONE)
        testing_support::pressPad(press.pad);
    else
        testing_support::pressKey(press.key);
    EXPECT_EQ(Application::currentSceneName(), way.leadsTo);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreenBackTest,
                         testing::Combine(testing::ValuesIn(WAYS_BACK), testing::ValuesIn(BACK_PRESSES)),
                         [](const testing::TestParamInfo<std::tuple<WayBack, BackPress>>& info) {
                             // Names such as "HostMenu_B"; every screen-and-press pair gives a
                             // unique name.
                             return std::string(std::get<0>(info.param).screen) + "_" +
                                    std::get<1>(info.param).name;
                         });
