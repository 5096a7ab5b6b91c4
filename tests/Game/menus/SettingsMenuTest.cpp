/*
 * Drives the settings menu as a player would, opening it by clicking the main menu's settings
 * button and then using keys, gamepad buttons, clicks and pointer moves. Each test checks the row
 * labels, the chosen row and the settings read back from the settings file. Every check of a
 * stored value rereads the file, so a passing test shows that each change was written at once and
 * not only held in memory. The last test's cases run in order on one menu and build on each other.
 */
#include "menus/SettingsMenu.h"
#include "app/Application.h"
#include "menus/MainMenu.h"
#include "state/SettingsFile.h"
#include "support/GameFixture.h"
#include "support/MenuInput.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/input/Gamepad.h"
#include "tessel/platform/Settings.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/window/Window.h"

#include <gtest/gtest.h>

using namespace Grimvale;

using testing_support::currentScene;
using testing_support::pressKey;
using testing_support::pressPad;

namespace
{
class SettingsMenuTest : public testing_support::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Stops the test early unless the application's settings file sits in the fixture's save
        // folder, so what stored() reads is this fixture's own file.
        ASSERT_EQ(Application::getSettingsPath(),
                  saveFolder.path() + tessel::DIRECTORY_SEPARATOR + "settings.json");
    }

    static void click(const std::shared_ptr<tessel::gui::Button>& button)
    {
        // Builds a bare click event and hands it straight to the button, so a click here uses no
        // screen position and no drawn layout.
        auto event = std::make_shared<tessel::UIEvent>();
        event->type = tessel::NODE_CLICKED;
        testing_support::deliverEvent(event, button);
    }

    // The settings menu, opened from the main menu's button.
    std::shared_ptr<SettingsMenu> openFromMainMenu()
    {
        // Starts from a fresh main menu each time. A null result means one of the two scenes was
        // not of the expected type, and each caller's ASSERT_TRUE turns that into a failure.
        tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
        const auto mainMenu = std::dynamic_pointer_cast<MainMenu>(currentScene());
        if (!mainMenu)
            return nullptr;
        click(mainMenu->getSettingsButton());
        return std::dynamic_pointer_cast<SettingsMenu>(currentScene());
    }

    // Reads the file from disk on each call, so comparisons see only what the menu has saved,
    // never its in-memory values.
    Settings stored() const { return SettingsFile(Application::getSettingsPath()).read(); }
};

TEST_F(SettingsMenuTest, KeysChooseRowsChangeValuesAndSaveEachChange)
{
    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    // The menu opens on the music row, at 100 % under the default settings.
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::MUSIC_ROW);
    EXPECT_EQ(menu->getRowLabel(SettingsMenu::MUSIC_ROW)->getText(), "Music 100 %");

    // Each LEFT lowers a volume by 10, so two presses take music from 100 to 90 to 80.
    pressKey(tessel::KeyboardKey::LEFT);
    pressKey(tessel::KeyboardKey::LEFT);
    EXPECT_EQ(menu->getRowLabel(SettingsMenu::MUSIC_ROW)->getText(), "Music 80 %");
    EXPECT_EQ(stored().musicVolume, 80) << "saved at once";

    pressKey(tessel::KeyboardKey::DOWN);
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::EFFECTS_ROW);
    EXPECT_NE(menu->getRowLabel(SettingsMenu::EFFECTS_ROW)->getColor(),
              menu->getRowLabel(SettingsMenu::MUSIC_ROW)->getColor())
        << "the chosen row stands out";
    // RIGHT at 100 leaves effects at 100, which is why the single LEFT after it lands on 90.
    pressKey(tessel::KeyboardKey::RIGHT); // already at the top
    pressKey(tessel::KeyboardKey::LEFT);
    EXPECT_EQ(menu->getRowLabel(SettingsMenu::EFFECTS_ROW)->getText(), "Effects 90 %");

    pressKey(tessel::KeyboardKey::DOWN);
    // RETURN on the full-screen row turns it on. The window check is skipped when the engine has
    // no window.
    pressKey(tessel::KeyboardKey::RETURN);
    EXPECT_EQ(menu->getRowLabel(SettingsMenu::FULLSCREEN_ROW)->getText(), "Full screen: on");
    if (const auto& window = tessel::theEngine().getWindow())
    {
        EXPECT_TRUE(window->isFullscreen());
    }

    pressKey(tessel::KeyboardKey::DOWN);
    pressKey(tessel::KeyboardKey::DOWN); // stays on the last row
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::VSYNC_ROW);
    // RIGHT turns vsync off, so on this row an arrow toggles the value rather than stepping it.
    pressKey(tessel::KeyboardKey::RIGHT);
    EXPECT_EQ(menu->getRowLabel(SettingsMenu::VSYNC_ROW)->getText(), "Vsync: off");

    // Every changed field, with the rest at Settings' defaults, must match both the file and the
    // application's copy, so the saved and live settings agree.
    Settings expected;
    expected.musicVolume = 80;
    expected.effectsVolume = 90;
    expected.fullscreen = true;
    expected.vsync = false;
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(application->getSettings(), expected);

    // ESCAPE leaves for the main menu.
    pressKey(tessel::KeyboardKey::ESCAPE);
    EXPECT_TRUE(std::dynamic_pointer_cast<MainMenu>(currentScene()));
}

TEST_F(SettingsMenuTest, PadAndMouseWorkLikeTheKeys)
{
    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    // The d-pad acts as the arrows: down chooses effects and left lowers it from 100 to 90.
    pressPad(tessel::GamepadButton::DPAD_DOWN);
    pressPad(tessel::GamepadButton::DPAD_LEFT);
    EXPECT_EQ(stored().effectsVolume, 90);

    // The lower and raise buttons step music from 100 to 90 and back to 100, saving each step at
    // once. Lowering vsync turns it off.
    click(menu->getLowerButton(SettingsMenu::MUSIC_ROW));
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::MUSIC_ROW) << "a click chooses its row";
    EXPECT_EQ(stored().musicVolume, 90);
    click(menu->getRaiseButton(SettingsMenu::MUSIC_ROW));
    EXPECT_EQ(stored().musicVolume, 100);
    click(menu->getLowerButton(SettingsMenu::VSYNC_ROW));
    EXPECT_FALSE(stored().vsync);

    // Hovering a row's name or its button chooses it, as the arrows would.
    menu->draw();
    testing_support::movePointerOver(menu->getRowLabel(SettingsMenu::FULLSCREEN_ROW));
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::FULLSCREEN_ROW);
    testing_support::movePointerOver(menu->getRaiseButton(SettingsMenu::EFFECTS_ROW));
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::EFFECTS_ROW);
    EXPECT_EQ(stored().effectsVolume, 90) << "hovering changes nothing";

    // Pad B backs out to the main menu the way ESCAPE does.
    pressPad(tessel::GamepadButton::BUTTON_B);
    EXPECT_TRUE(std::dynamic_pointer_cast<MainMenu>(currentScene()));
}

TEST_F(SettingsMenuTest, StoredSettingsShowOnOpeningAndTheFullScreenKeyIsStoredToo)
{
    Settings saved;
    saved.musicVolume = 30;
    saved.effectsVolume = 0;
    // The file is written before the menu exists and reloaded into the application, so the menu's
    // first labels must show the stored 30 and 0 rather than defaults.
    ASSERT_TRUE(SettingsFile(Application::getSettingsPath()).write(saved));
    application->loadSettings();

    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getRowText(SettingsMenu::MUSIC_ROW), "Music 30 %");
    EXPECT_EQ(menu->getRowText(SettingsMenu::EFFECTS_ROW), "Effects 0 %");

    const auto& window = tessel::theEngine().getWindow();
    ASSERT_TRUE(window);
    // F11 goes to the window, not to the menu. Dispatching the queued events is what lets the
    // stored settings and the full-screen row catch up with it.
    window->handleFullscreenKey(tessel::KeyboardKey::F11, false, true, false);
    tessel::theEngine().getEventDispatcher()->dispatchEvents();
    EXPECT_TRUE(stored().fullscreen);
    EXPECT_EQ(menu->getRowText(SettingsMenu::FULLSCREEN_ROW), "Full screen: on");
}
TEST_F(SettingsMenuTest, TheStickChoosesAndChangesAsTheDPadDoes)
{
    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    // Stick directions act as d-pad presses: down chooses effects, left and right step it from 100
    // to 90 and back to 100, and up returns to music without changing its volume.
    pressPad(tessel::GamepadButton::LEFT_STICK_DOWN);
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::EFFECTS_ROW);
    pressPad(tessel::GamepadButton::LEFT_STICK_LEFT);
    EXPECT_EQ(stored().effectsVolume, 90);
    pressPad(tessel::GamepadButton::LEFT_STICK_RIGHT);
    EXPECT_EQ(stored().effectsVolume, 100);
    pressPad(tessel::GamepadButton::LEFT_STICK_UP);
    EXPECT_EQ(menu->getChosenRow(), SettingsMenu::MUSIC_ROW);
    EXPECT_EQ(stored().musicVolume, 100) << "choosing changes nothing";
}

TEST_F(SettingsMenuTest, EnterAndAToggleButAltEnterIsTheWindows)
{
    const auto menu = openFromMainMenu();
    ASSERT_TRUE(menu);
    pressKey(tessel::KeyboardKey::DOWN);
    pressKey(tessel::KeyboardKey::DOWN);
    ASSERT_EQ(menu->getChosenRow(), SettingsMenu::FULLSCREEN_ROW);
    // The cases run in order on one menu, so each fullscreenAfter is the running state: Alt+Enter
    // leaves the stored value off, Enter turns it on, and A turns it back off.
    const struct
    {
        const char* name;
        tessel::KeyboardKey key;
        uint32_t modifiers;
        tessel::GamepadButton pad;
        bool fullscreenAfter;
    } presses[] = {
        {"Alt+Enter", tessel::KeyboardKey::RETURN, tessel::ALT_DOWN, tessel::GamepadButton::NONE, false},
        {"Enter", tessel::KeyboardKey::RETURN, 0, tessel::GamepadButton::NONE, true},
        {"A", tessel::KeyboardKey::NONE, 0, tessel::GamepadButton::BUTTON_A, false},
    };
    for (const auto& press : presses)
    {
        SCOPED_TRACE(press.name);
        if (press.pad != tessel::GamepadButton::NONE)
            pressPad(press.pad);
        else
            pressKey(press.key, press.modifiers);
        EXPECT_EQ(stored().fullscreen, press.fullscreenAfter);
        // No press, Alt+Enter included, leaves the settings menu.
        EXPECT_EQ(currentScene(), menu);
    }
}
} // namespace
