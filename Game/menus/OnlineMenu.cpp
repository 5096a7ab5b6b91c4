/*
 * Builds the online race screen with Host and Join buttons stacked near the top and Back near the
 * bottom edge. The focus cycles through all three, and activate opens each button's screen.
 */
#include "menus/OnlineMenu.h"

#include "menus/HostMenu.h"
#include "menus/JoinMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"

namespace Grimvale
{
std::shared_ptr<OnlineMenu> OnlineMenu::create()
{
    auto menu = std::make_shared<OnlineMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

bool OnlineMenu::init()
{
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addTitledMenuLayer(*this, "Online race");

    hostButton = makeMenuButton("Host a race", tessel::Vector2(0.0F, 100.0F));
    joinButton = makeMenuButton("Join a race", tessel::Vector2(0.0F, 0.0F));
    // Back sits 40 design units above the bottom edge.
    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    const auto menu = std::make_shared<tessel::gui::Menu>();
    menu->addChild(hostButton);
    menu->addChild(joinButton);
    menu->addChild(backButton);
    // The focus glow goes in first, to be drawn behind the buttons.
    if (!addFocus(
            {hostButton, joinButton, backButton}, layer,
            {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::START, tessel::GamepadButton::BUTTON_A}}))
        return false;
    // The focus starts on hosting.
    getFocus().focus(hostButton);
    layer->addChild(menu);
    listen();
    return true;
}

void OnlineMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    // The report holds only what the shared focus report writes.
    writeFocusReport(writer);
}

void OnlineMenu::goBack()
{
    show(MainMenu::create());
}

void OnlineMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    // A button that is none of these three does nothing.
    if (button == hostButton)
        show(HostMenu::create());
    else if (button == joinButton)
        show(JoinMenu::create());
    else if (button == backButton)
        goBack();
}
} // namespace Grimvale
