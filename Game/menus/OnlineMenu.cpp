#include "menus/OnlineMenu.h"

#include "menus/HostMenu.h"
#include "menus/JoinMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"

namespace Grimvale
{
namespace
{
void backToMainMenu()
{
    tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
}
} // namespace

std::shared_ptr<OnlineMenu> OnlineMenu::create()
{
    auto menu = std::make_shared<OnlineMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

OnlineMenu::~OnlineMenu()
{
    if (eventHandler)
        if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
            dispatcher->removeEventHandler(eventHandler);
}

bool OnlineMenu::init()
{
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addTitledMenuLayer(*this, "Online race");

    hostButton = makeMenuButton("Host a race", tessel::Vector2(0.0F, 100.0F));
    joinButton = makeMenuButton("Join a race", tessel::Vector2(0.0F, 0.0F));
    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    const auto menu = std::make_shared<tessel::gui::Menu>();
    menu->addChild(hostButton);
    menu->addChild(joinButton);
    menu->addChild(backButton);
    // The focus glow goes in first, to be drawn behind the buttons.
    focus = MenuFocus::create(
        {hostButton, joinButton, backButton}, layer,
        {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::START, tessel::GamepadButton::BUTTON_A}},
        [this](const auto& button) { activate(button); });
    if (!focus)
        return false;
    focus->focus(hostButton);
    layer->addChild(menu);

    eventHandler = std::make_shared<tessel::EventHandler>();
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return handleKey(event); };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return handleGamepad(event); };
    eventHandler->uiHandler = [this](const auto& event, const tessel::Sender& sender)
    { return handleUI(event, sender); };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);
    return true;
}

void OnlineMenu::writeReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("focus");
    const auto& label = focus->getFocused()->getLabel();
    writer.String(label ? label->getText().c_str() : "");
    writer.EndObject();
}

bool OnlineMenu::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    if (isBackPress(*event))
        backToMainMenu();
    return true;
}

bool OnlineMenu::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    if (isBackPress(*event))
        backToMainMenu();
    return true;
}

bool OnlineMenu::handleUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender)
{
    if (event->type != tessel::NODE_CLICKED)
        return true;
    for (const auto& button : {hostButton, joinButton, backButton})
        if (isSender(sender, button))
            activate(button);
    return true;
}

void OnlineMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    const auto& scenes = tessel::theEngine().getSceneManager();
    if (button == hostButton)
        scenes->setScene(HostMenu::create());
    else if (button == joinButton)
        scenes->setScene(JoinMenu::create());
    else if (button == backButton)
        backToMainMenu();
}
} // namespace Grimvale
