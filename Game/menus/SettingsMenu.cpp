#include "menus/SettingsMenu.h"

#include "menus/MainMenu.h"
#include "menus/MenuLayer.h"
#include "sound/MusicTheme.h"
#include "sound/SoundEvents.h"
#include "sound/SoundManager.h"
#include "state/SettingsKeeper.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
const tessel::Color CHOSEN_COLOR(255, 255, 255, 255);
// The player's jump: the effect heard most in play, so its level is the one worth judging.

constexpr float ROW_SPACING = 90.0F;
constexpr float FIRST_ROW_Y = 150.0F;
constexpr float LABEL_X = -380.0F;
constexpr float LOWER_X = 220.0F;
constexpr float RAISE_X = 320.0F;
constexpr float MARKER_X = -420.0F;

float rowY(std::size_t row)
{
    return FIRST_ROW_Y - ROW_SPACING * static_cast<float>(row);
}

bool isVolumeRow(std::size_t row)
{
    return row == SettingsMenu::MUSIC_ROW || row == SettingsMenu::EFFECTS_ROW;
}

const char* onOff(bool value)
{
    return value ? "on" : "off";
}
} // namespace

std::shared_ptr<SettingsMenu> SettingsMenu::create()
{
    auto menu = std::make_shared<SettingsMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

SettingsMenu::~SettingsMenu()
{
    if (eventHandler)
        if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
            dispatcher->removeEventHandler(eventHandler);
}

Settings SettingsMenu::current()
{
    return theSettings ? theSettings->getSettings() : Settings();
}

bool SettingsMenu::init()
{
    // The menus share one theme: going from one to the other keeps it playing.
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addTitledMenuLayer(*this, "Settings");

    const auto menu = std::make_shared<tessel::gui::Menu>();
    for (std::size_t row = 0; row < ROW_COUNT; ++row)
    {
        auto& widgets = rows[row];
        // Anchored at the left, so the rows line up whatever their values.
        widgets.label = tessel::gui::Label::create(MENU_FONT, "", tessel::Vector2(0.0F, 0.5F));
        widgets.label->setPosition(tessel::Vector2(LABEL_X, rowY(row)));
        layer->addChild(widgets.label);
        if (isVolumeRow(row))
        {
            widgets.lower = makeMenuButton("-", tessel::Vector2(LOWER_X, rowY(row)));
            widgets.raise = makeMenuButton("+", tessel::Vector2(RAISE_X, rowY(row)));
            menu->addChild(widgets.raise);
        }
        else
            widgets.lower = makeMenuButton("Toggle", tessel::Vector2((LOWER_X + RAISE_X) / 2.0F, rowY(row)));
        menu->addChild(widgets.lower);
    }
    marker = tessel::gui::Label::create(MENU_FONT, ">");
    marker->setColor(CHOSEN_COLOR);
    layer->addChild(marker);

    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    menu->addChild(backButton);
    layer->addChild(menu);

    showValues();
    choose(MUSIC_ROW);

    eventHandler = std::make_shared<tessel::EventHandler>();
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return handleKey(event); };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return handleGamepad(event); };
    eventHandler->uiHandler = [this](const auto& event, const tessel::Sender& sender)
    { return handleUI(event, sender); };
    eventHandler->mouseHandler = [this](const auto& event, const tessel::Sender&)
    { return handleMouse(event); };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);
    return true;
}

std::string SettingsMenu::getRowText(std::size_t row) const
{
    const Settings settings = current();
    switch (row)
    {
    case MUSIC_ROW:
        return "Music " + std::to_string(settings.musicVolume) + " %";
    case EFFECTS_ROW:
        return "Effects " + std::to_string(settings.effectsVolume) + " %";
    case FULLSCREEN_ROW:
        return std::string("Full screen: ") + onOff(settings.fullscreen);
    case VSYNC_ROW:
        return std::string("Vsync: ") + onOff(settings.vsync);
    default:
        return {};
    }
}

void SettingsMenu::writeReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("chosenRow");
    writer.String(getRowText(chosenRow).c_str());
    writer.EndObject();
}

void SettingsMenu::showValues()
{
    for (std::size_t row = 0; row < ROW_COUNT; ++row)
        rows[row].label->setText(getRowText(row));
}

void SettingsMenu::choose(std::size_t row)
{
    chosenRow = std::min<std::size_t>(row, ROW_COUNT - 1);
    for (std::size_t i = 0; i < ROW_COUNT; ++i)
        rows[i].label->setColor(i == chosenRow ? CHOSEN_COLOR : MENU_TEXT_COLOR);
    marker->setPosition(tessel::Vector2(MARKER_X, rowY(chosenRow)));
}

void SettingsMenu::change(std::size_t row, int32_t direction)
{
    Settings settings = current();
    switch (row)
    {
    case MUSIC_ROW:
        settings.musicVolume =
            Settings::clampVolume(settings.musicVolume + direction * Settings::VOLUME_STEP);
        break;
    case EFFECTS_ROW:
        settings.effectsVolume =
            Settings::clampVolume(settings.effectsVolume + direction * Settings::VOLUME_STEP);
        break;
    case FULLSCREEN_ROW:
        settings.fullscreen = !settings.fullscreen;
        break;
    case VSYNC_ROW:
        settings.vsync = !settings.vsync;
        break;
    default:
        return;
    }
    if (theSettings)
        theSettings->changeSettings(settings);
    showValues();
    // The effects are heard at their new level; the music, playing on, already is.
    if (row == EFFECTS_ROW)
        SoundManager::getInstance().playSound(*tessel::audio::Guid::parse(SoundEvents::JUMP));
}

void SettingsMenu::back()
{
    tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
}

bool SettingsMenu::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    if (event->type != tessel::KEY_PRESSED && event->type != tessel::KEY_REPEATED)
        return true;
    switch (event->key)
    {
    case tessel::KeyboardKey::UP:
        choose(chosenRow > 0 ? chosenRow - 1 : 0);
        break;
    case tessel::KeyboardKey::DOWN:
        choose(chosenRow + 1);
        break;
    case tessel::KeyboardKey::LEFT:
        change(chosenRow, -1);
        break;
    case tessel::KeyboardKey::RIGHT:
        change(chosenRow, 1);
        break;
    case tessel::KeyboardKey::RETURN:
        if (!isVolumeRow(chosenRow) && event->type == tessel::KEY_PRESSED)
            change(chosenRow, 1);
        break;
    case tessel::KeyboardKey::ESCAPE:
        if (event->type == tessel::KEY_PRESSED)
            back();
        break;
    default:
        break;
    }
    return true;
}

bool SettingsMenu::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    if (event->type != tessel::GAMEPAD_BUTTON || !event->pressed)
        return true;
    switch (event->button)
    {
    case tessel::GamepadButton::DPAD_UP:
        choose(chosenRow > 0 ? chosenRow - 1 : 0);
        break;
    case tessel::GamepadButton::DPAD_DOWN:
        choose(chosenRow + 1);
        break;
    case tessel::GamepadButton::DPAD_LEFT:
        change(chosenRow, -1);
        break;
    case tessel::GamepadButton::DPAD_RIGHT:
        change(chosenRow, 1);
        break;
    case tessel::GamepadButton::BUTTON_A:
        if (!isVolumeRow(chosenRow))
            change(chosenRow, 1);
        break;
    case tessel::GamepadButton::BUTTON_B:
        back();
        break;
    default:
        break;
    }
    return true;
}

bool SettingsMenu::handleMouse(const std::shared_ptr<tessel::MouseEvent>& event)
{
    // The pointer over a row's name or its buttons chooses the row, as the arrows do.
    if (event->type != tessel::MOUSE_MOVED)
        return true;
    for (std::size_t row = 0; row < ROW_COUNT; ++row)
        for (const auto& node : {std::static_pointer_cast<tessel::scene::Node>(rows[row].label),
                                 std::static_pointer_cast<tessel::scene::Node>(rows[row].lower),
                                 std::static_pointer_cast<tessel::scene::Node>(rows[row].raise)})
            if (isPointerOver(node, event->position))
            {
                if (row != chosenRow)
                    choose(row);
                return true;
            }
    return true;
}

bool SettingsMenu::handleUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender)
{
    if (event->type != tessel::NODE_CLICKED)
        return true;
    if (isSender(sender, backButton))
    {
        back();
        return true;
    }
    for (std::size_t row = 0; row < ROW_COUNT; ++row)
    {
        if (isSender(sender, rows[row].lower))
        {
            choose(row);
            change(row, -1);
        }
        else if (rows[row].raise && isSender(sender, rows[row].raise))
        {
            choose(row);
            change(row, 1);
        }
    }
    return true;
}
} // namespace Grimvale
