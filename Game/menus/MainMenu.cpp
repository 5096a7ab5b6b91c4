#include "menus/MainMenu.h"

#include "menus/LevelKeys.h"
#include "menus/LevelMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "menus/MenuLife.h"
#include "menus/MyLevelsMenu.h"
#include "menus/OnlineMenu.h"
#include "menus/SettingsMenu.h"
#include "menus/WorldsMenu.h"
#include "races/RaceStarter.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "scenes/Notices.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Sprite.h"
#include "tessel/window/Window.h"

namespace Grimvale
{
namespace
{
const tessel::Color PLAY_COLOR(161, 35, 14, 255);
const tessel::Color CAPTION_COLOR(253, 177, 70, 255);
const char* const CAPTION_FONT = "AmericanPatriot.fnt";
const char* const BACKGROUND = "main_menu.png";

std::shared_ptr<tessel::gui::Button> makeCaptionButton(const char* caption, const tessel::Color& color,
                                                       const tessel::Vector2& position, float scale)
{
    auto button = tessel::gui::Button::create("", "", "", "", caption, color, CAPTION_FONT);
    button->setPosition(position);
    button->setScale(tessel::Vector2(scale, scale));
    return button;
}
} // namespace

std::shared_ptr<MainMenu> MainMenu::create()
{
    auto menu = std::make_shared<MainMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

std::vector<std::string> MainMenu::getPictures()
{
    return {BACKGROUND, "AmericanPatriot_0.png"}; // the caption font's page
}

bool MainMenu::init()
{
    // The menus share one theme: going from one to the other keeps it playing.
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addMenuLayer(*this);
    if (const auto background = tessel::scene::Sprite::createFromFile(BACKGROUND))
    {
        background->setScale(tessel::Vector2(0.5F, 0.5F));
        layer->addChild(background);
    }
    MenuLife::addToMainMenu(layer);

    // Along the bottom edge: Play in the middle, the others 200 units in from the sides.
    const float row = 60.0F - DESIGN_SIZE.height / 2.0F;
    playButton = makeCaptionButton("Play", PLAY_COLOR, tessel::Vector2(0.0F, row), 1.5F);
    fullscreenButton = makeCaptionButton("Fullscreen", CAPTION_COLOR,
                                         tessel::Vector2(200.0F - DESIGN_SIZE.width / 2.0F, row), 1.0F);
    exitButton = makeCaptionButton("Exit", CAPTION_COLOR,
                                   tessel::Vector2(DESIGN_SIZE.width / 2.0F - 200.0F, row), 1.0F);
    // Above Exit: the row keeps its places.
    settingsButton = makeCaptionButton("Settings", CAPTION_COLOR,
                                       tessel::Vector2(DESIGN_SIZE.width / 2.0F - 200.0F, row + 65.0F), 1.0F);

    // Above Fullscreen, as Settings is above Exit: off the row, so the ways between the others stay.
    if (theRaceStarter && theRaceStarter->canRace())
        onlineButton = makeCaptionButton(
            "Online", CAPTION_COLOR, tessel::Vector2(200.0F - DESIGN_SIZE.width / 2.0F, row + 65.0F), 1.0F);

    // Between Online and Settings: the upper row is Online, Worlds, Settings above Fullscreen,
    // Play, Exit, so up from Play leads to it and left and right walk the row.
    worldsButton = makeCaptionButton("Worlds", CAPTION_COLOR, tessel::Vector2(0.0F, row + 65.0F), 0.9F);
    // One row higher, above Worlds: up from Worlds leads to it.
    myLevelsButton = makeCaptionButton("My levels", CAPTION_COLOR, tessel::Vector2(0.0F, row + 125.0F), 0.8F);

    const auto menu = std::make_shared<tessel::gui::Menu>();
    menu->addChild(playButton);
    menu->addChild(fullscreenButton);
    menu->addChild(exitButton);
    menu->addChild(settingsButton);
    menu->addChild(myLevelsButton);
    menu->addChild(worldsButton);
    std::vector<std::shared_ptr<tessel::gui::Button>> buttons = {
        fullscreenButton, playButton, settingsButton, exitButton, myLevelsButton, worldsButton};
    if (onlineButton)
    {
        menu->addChild(onlineButton);
        buttons.push_back(onlineButton);
    }
    // The focus glow goes in first, to be drawn behind the buttons.
    if (!addFocus(buttons, layer, {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::START}}))
        return false;
    getFocus().focus(playButton);
    layer->addChild(menu);
    // Along the top edge, once: what the player must know about their files.
    if (theNotices)
        noticeLines = Notices::show(*layer, theNotices->take(), DESIGN_SIZE.height / 2.0F - 40.0F);
    listen();
    return true;
}

void MainMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writeFocusReport(writer);
}

void MainMenu::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    onLevelKey(event, nullptr);
}

void MainMenu::handleTouch(const std::shared_ptr<tessel::TouchEvent>& event)
{
    if (event->type != tessel::TOUCH_ENDED)
        return;
    if (isPointerOver(myLevelsButton, event->position))
        show(MyLevelsMenu::create());
    else if (isPointerOver(worldsButton, event->position))
        show(WorldsMenu::create());
}

void MainMenu::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    // The pad's A plays the first level straight away, without the loading screen.
    if (event->type == tessel::GAMEPAD_BUTTON && event->button == tessel::GamepadButton::BUTTON_A &&
        event->pressed)
        show(GameScene::createOrLevelMenu(std::make_shared<Game>(1, "001.lvl", Game::MENU_MODE)));
}

void MainMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    auto& engine = tessel::theEngine();
    if (button == playButton)
        show(LevelMenu::create());
    else if (button == fullscreenButton)
        engine.getWindow()->setFullscreen(!engine.getWindow()->isFullscreen());
    else if (button == settingsButton)
        show(SettingsMenu::create());
    else if (button == exitButton)
        engine.exit();
    else if (button && button == onlineButton)
        show(OnlineMenu::create());
    else if (button && button == myLevelsButton)
        show(MyLevelsMenu::create());
    else if (button && button == worldsButton)
        show(WorldsMenu::create());
}
} // namespace Grimvale
