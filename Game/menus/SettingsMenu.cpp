/*
 * Builds the settings screen: one row per setting with a left-anchored label, plus -/+ buttons on
 * the two volume rows or a Toggle button otherwise, a marker for the chosen row and Back. Each
 * change reads the current Settings, alters one field, hands the whole set to theSettings and
 * redraws every label from current(). The labels therefore show what was stored rather than a
 * local copy. Left/right keys, pad directions, Enter/A on toggle rows and clicks on row buttons
 * all end in change.
 */
#include "menus/SettingsMenu.h"

#include "menus/MainMenu.h"
#include "menus/MenuLayer.h"
#include "sound/MusicTheme.h"
#include "sound/SoundEvents.h"
#include "sound/SoundManager.h"
#include "state/SettingsKeeper.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"

namespace Grimvale
{
namespace
{
const tessel::Color CHOSEN_COLOR(255, 255, 255, 255);
// Rows run down 90 apart: row 0 at 150, row 3 at -120.
constexpr float ROW_SPACING = 90.0F;
constexpr float FIRST_ROW_Y = 150.0F;
constexpr float LABEL_X = -380.0F;
// Toggle buttons are centred at 270, midway between - and +.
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

Settings SettingsMenu::current()
{
    // Without theSettings the defaults are shown, and changes are not kept.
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
        widgets.label->setColor(MENU_TEXT_COLOR);
        layer->addChild(widgets.label);
        // Volume rows get a lower and a raise button; the other rows get one Toggle in `lower`,
        // and `raise` stays null.
        if (isVolumeRow(row))
        {
            widgets.lower = makeMenuButton("-", tessel::Vector2(LOWER_X, rowY(row)));
            widgets.raise = makeMenuButton("+", tessel::Vector2(RAISE_X, rowY(row)));
            menu->addChild(widgets.raise);
        }
        else
            widgets.lower = makeMenuButton("Toggle", tessel::Vector2((LOWER_X + RAISE_X) / 2.0F, rowY(row)));
        menu->addChild(widgets.lower);
        addClickable({widgets.lower, widgets.raise});
    }
    marker = tessel::gui::Label::create(MENU_FONT, ">");
    marker->setColor(CHOSEN_COLOR);
    layer->addChild(marker);

    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    menu->addChild(backButton);
    addClickable({backButton});
    layer->addChild(menu);

    // The labels are filled before the focus is made, so the chosen row is coloured over its
    // finished text.
    showValues();
    if (!makeRowFocus())
        return false;
    listen();
    return true;
}

bool SettingsMenu::makeRowFocus()
{
    // A row is its name and its buttons: the pointer over any of them chooses it, and the names,
    // one above the other, leave left and right to the values.
    std::vector<MenuFocus::Row> focusRows;
    for (const auto& widgets : rows)
        focusRows.push_back({widgets.label, widgets.lower, widgets.raise});
    // Enter or A flips a toggle row as a +1 change would, and does nothing on a volume row.
    return MenuScreen::addRowFocus(
        focusRows, [this](std::size_t row, bool chosen) { showChosen(row, chosen); },
        {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::BUTTON_A}},
        [this](std::size_t row)
        {
            if (!isVolumeRow(row))
                change(row, 1);
        });
}

std::string SettingsMenu::getRowText(std::size_t row) const
{
    // Each call reads the settings again, so the text follows every stored change.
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

void SettingsMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("chosenRow");
    // This writes the chosen row's full text, for example "Music 80 %".
    writer.String(getRowText(getChosenRow()).c_str());
    writer.EndObject();
}

void SettingsMenu::showValues()
{
    for (std::size_t row = 0; row < ROW_COUNT; ++row)
        rows[row].label->setText(getRowText(row));
}

void SettingsMenu::showChosen(std::size_t row, bool chosen)
{
    rows[row].label->setColor(chosen ? CHOSEN_COLOR : MENU_TEXT_COLOR);
    if (chosen)
        marker->setPosition(tessel::Vector2(MARKER_X, rowY(row)));
}

void SettingsMenu::change(std::size_t row, int32_t direction)
{
    Settings settings = current();
    switch (row)
    {
    case MUSIC_ROW:
        // A direction of -1 lowers the volume by one VOLUME_STEP, and clampVolume bounds the
        // result.
        settings.musicVolume =
            Settings::clampVolume(settings.musicVolume + direction * Settings::VOLUME_STEP);
        break;
    case EFFECTS_ROW:
        settings.effectsVolume =
            Settings::clampVolume(settings.effectsVolume + direction * Settings::VOLUME_STEP);
        break;
    case FULLSCREEN_ROW:
        // Toggles ignore the direction, so left, right, - and Toggle all flip them.
        settings.fullscreen = !settings.fullscreen;
        break;
    case VSYNC_ROW:
        settings.vsync = !settings.vsync;
        break;
    default:
        // An unknown row returns before anything is stored or redrawn.
        return;
    }
    if (theSettings)
        theSettings->changeSettings(settings);
    showValues();
    // The effects are heard at their new level; the music, playing on, already is. The player's
    // jump: the effect heard most in play, so its level is the one worth judging.
    if (row == EFFECTS_ROW)
        SoundManager::getInstance().playSound(*tessel::audio::Guid::parse(SoundEvents::JUMP));
}

void SettingsMenu::goBack()
{
    show(MainMenu::create());
}

void SettingsMenu::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    // Up and down are the focus's; left and right change the chosen row, held down too.
    if (event->type != tessel::KEY_PRESSED && event->type != tessel::KEY_REPEATED)
        return;
    // Repeats count, so holding left or right keeps changing a volume.
    if (event->key == tessel::KeyboardKey::LEFT)
        change(getChosenRow(), -1);
    else if (event->key == tessel::KeyboardKey::RIGHT)
        change(getChosenRow(), 1);
}

void SettingsMenu::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    if (event->type != tessel::GAMEPAD_BUTTON || !event->pressed)
        return;
    // The stick steers as the d-pad does, as in every menu.
    const auto direction = MenuFocus::directionOf(event->button);
    // Up and down are left to the focus.
    if (direction == MenuFocus::Direction::LEFT)
        change(getChosenRow(), -1);
    else if (direction == MenuFocus::Direction::RIGHT)
        change(getChosenRow(), 1);
}

void SettingsMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    if (button == backButton)
    {
        goBack();
        return;
    }
    // A click chooses its row as well as changing it.
    for (std::size_t row = 0; row < ROW_COUNT; ++row)
        for (const auto& [rowButton, direction] :
             {std::make_pair(rows[row].lower, -1), std::make_pair(rows[row].raise, 1)})
            if (rowButton && rowButton == button)
            {
                // Focusing first moves the marker to the clicked row before its value changes.
                getFocus().focusRow(row);
                change(row, direction);
                return;
            }
}
} // namespace Grimvale
