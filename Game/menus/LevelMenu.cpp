/*
 * Builds the level grid: a button per level definition, enabled when the player's progress opens
 * it, a Back button, a focus glow with a hint saying why a focused locked level is shut, an empty
 * notice line and, over each button, the best time, a star and the most gems from the records.
 * levelButtons maps each button to its definition, and activate, the locked hint and the report
 * look levels up through it. An open level loads through the loading menu; Back goes to the host
 * screen while a hosted race is open, else to the main menu.
 */
#include "menus/LevelMenu.h"

#include "level/LevelDefinition.h"
#include "level/LevelManager.h"
#include "menus/HostMenu.h"
#include "menus/LevelKeys.h"
#include "menus/LoadingMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "menus/MenuLife.h"
#include "online/RaceSession.h"
#include "scenes/Game.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "state/Progress.h"
#include "state/Records.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Sprite.h"

#include <cstdio>

namespace Grimvale
{
namespace
{
// The menu opens levels only up to this one; the later ones are reached by their digit keys.
constexpr uint32_t LAST_UNLOCKABLE_LEVEL = 4;
constexpr float BUTTON_SCALE = 0.5F;
// The record labels sit on the button's picture (200 x 150 units): the star in its top right
// corner, the best time along its bottom edge.
const char* const RECORD_FONT = "font.fnt";
constexpr float RECORD_SCALE = 0.6F;
const tessel::Vector2 STAR_OFFSET(80.0F, 55.0F);
const tessel::Vector2 TIME_OFFSET(0.0F, -55.0F);
const tessel::Color STAR_COLOR(253, 177, 70, 255);
// Across from the star, the most gems of one run: a small diamond and the count right of it.
const char* const GEMS_PICTURE = "diamond.png";
const tessel::Vector2 GEMS_OFFSET(-85.0F, 55.0F);
constexpr float GEMS_PICTURE_SCALE = 0.6F;
constexpr float GEMS_TEXT_GAP = 14.0F;
// Over the grid, in the band the first row leaves free.
const tessel::Vector2 LOCKED_HINT_POSITION(0.0F, 325.0F);
const tessel::Color LOCKED_HINT_COLOR(253, 177, 70, 255);
// Above the locked hint, along the top edge.
const tessel::Vector2 NOTICE_POSITION(0.0F, 360.0F);
const tessel::Color NOTICE_COLOR(255, 110, 90, 255);
// The keys that start levels on their own (1 to 7).
constexpr int32_t LAST_LEVEL_KEY = 7;
} // namespace

// Reads the definitions from the level manager; the other overload takes them directly. Both
// return null when the focus cannot be added.
std::shared_ptr<LevelMenu> LevelMenu::create()
{
    auto menu = std::make_shared<LevelMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

std::shared_ptr<LevelMenu> LevelMenu::create(const LevelDefinitions& definitions)
{
    auto menu = std::make_shared<LevelMenu>();
    if (!menu->build(definitions))
        return nullptr;
    return menu;
}

// Level 1 needs progress 0 and is always open; level 3 opens at progress 2 or more; level 5 and up
// never opens here, whatever the progress.
bool LevelMenu::isUnlocked(int32_t levelId, uint32_t progress)
{
    // Unsigned on purpose: an id of 0 or below wraps to a huge number and never opens.
    const auto id = static_cast<uint32_t>(levelId);
    return id <= LAST_UNLOCKABLE_LEVEL && progress >= id - 1U;
}

// Three columns 300 apart and rows 200 apart going down: index 0 sits at (-300, 200), index 4 at
// (0, 0), index 5 at (300, 0).
tessel::Vector2 LevelMenu::getButtonPosition(std::size_t index)
{
    return tessel::Vector2(300.0F * static_cast<float>(index % 3) - 300.0F,
                           200.0F - 200.0F * static_cast<float>(index / 3));
}

// Level 3 gives "Finish level 2 to open", level 6 "Press 6 on the keyboard to play it", and level
// 1 or 8 the plain line.
std::string LevelMenu::getLockedReason(int32_t levelId)
{
    if (levelId >= 2 && levelId <= static_cast<int32_t>(LAST_UNLOCKABLE_LEVEL))
        return "Finish level " + std::to_string(levelId - 1) + " to open";
    if (levelId > static_cast<int32_t>(LAST_UNLOCKABLE_LEVEL) && levelId <= LAST_LEVEL_KEY)
        return "Press " + std::to_string(levelId) + " on the keyboard to play it";
    return "This level is locked";
}

bool LevelMenu::init()
{
    return build(LevelManager::getInstance()->getLevelDefinitions());
}

bool LevelMenu::build(const LevelDefinitions& definitions)
{
    // The menus share one theme: going from one to the other keeps it playing.
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addMenuLayer(*this);
    if (const auto background = tessel::scene::Sprite::createFromFile("level_menu.png"))
        layer->addChild(background);
    MenuLife::addToLevelMenu(layer);

    // Without progress only level 1 opens, since it alone needs none.
    const uint32_t progress = theProgress ? theProgress->getMaxLevel() : 0;
    const auto menu = std::make_shared<tessel::gui::Menu>();
    // A null definition makes no button but its index still advances, so its grid slot stays
    // empty; addRecordLabels uses the same index, so the labels line up with the buttons.
    for (std::size_t i = 0; i < definitions.size(); ++i)
        addLevelButton(definitions[i], i, menu, progress);

    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    menu->addChild(backButton);
    // Back goes last in buttonsInOrder, so front() is the first level button whenever one exists.
    buttonsInOrder.push_back(backButton);
    // The focus glow goes in first, to be drawn behind the buttons.
    if (!addFocusAndHint(layer))
        return false;
    addNotice(layer);
    layer->addChild(menu);
    // Record labels go on the layer after the menu, so they are drawn over the buttons.
    for (std::size_t i = 0; i < definitions.size(); ++i)
        addRecordLabels(definitions[i], i, layer);
    listen();
    return true;
}

void LevelMenu::addLevelButton(const std::shared_ptr<LevelDefinition>& definition, std::size_t index,
                               const std::shared_ptr<tessel::scene::Node>& menu, uint32_t progress)
{
    if (!definition)
        return;
    const auto button =
        tessel::gui::Button::create(definition->getIcon(), definition->getIcon(), "",
                                    definition->getDisabledIcon(), "", tessel::Color::WHITE, "");
    // levelButtons leads from a button back to its definition for activate, the hint and the
    // report; buttonsInOrder keeps grid order for the focus.
    levelButtons[button] = definition;
    buttonsInOrder.push_back(button);

    const bool unlocked = isUnlocked(definition->getId(), progress);
    button->setEnabled(unlocked);
    if (const auto outline = tessel::scene::Sprite::createFromFile(unlocked ? "level_outline.png"
                                                                            : "level_outline_disabled.png"))
    {
        // The outline must not take the pointer, so a click on it reaches the button.
        outline->setPickable(false);
        button->addChild(outline);
    }

    menu->addChild(button);
    button->setPosition(getButtonPosition(index));
    button->setScale(tessel::Vector2(BUTTON_SCALE, BUTTON_SCALE));
}

void LevelMenu::addRecordLabels(const std::shared_ptr<LevelDefinition>& definition, std::size_t index,
                                const std::shared_ptr<tessel::scene::Layer>& layer)
{
    if (!definition || !theRecords)
        return;
    // Levels with no record get no entry in recordLabels, so the report leaves them out.
    const auto best = theRecords->getBest(definition->getId());
    if (!best)
        return;
    char timeText[64];
    std::snprintf(timeText, sizeof(timeText), "%.2f s", best->time);
    const auto star = tessel::gui::Label::create(RECORD_FONT, "*");
    const auto time = tessel::gui::Label::create(RECORD_FONT, timeText);
    // Star first, then time, for each level; the report names each label by its text, "*" as the
    // mark.
    auto& labels = recordLabels[definition->getId()];
    for (const auto& [label, offset] : {std::make_pair(star, STAR_OFFSET), std::make_pair(time, TIME_OFFSET)})
    {
        if (!label)
            continue;
        label->setPosition(getButtonPosition(index) + offset);
        label->setScale(tessel::Vector2(RECORD_SCALE, RECORD_SCALE));
        layer->addChild(label);
        labels.push_back(label);
    }
    // The star is scaled again after the loop, so it shows at 1.5 instead of the record scale.
    if (star)
    {
        star->setColor(STAR_COLOR);
        star->setScale(tessel::Vector2(1.5F, 1.5F));
    }
    // A best run with no gems shows no diamond.
    if (best->gems > 0)
        addGemsLabel(definition->getId(), best->gems, getButtonPosition(index) + GEMS_OFFSET, layer);
}

void LevelMenu::addGemsLabel(int32_t levelId, int32_t gems, const tessel::Vector2& position,
                             const std::shared_ptr<tessel::scene::Layer>& layer)
{
    // The picture and the count are made apart: either may be missing, and gemLabels holds the
    // count only when its label was made.
    if (const auto picture = tessel::scene::Sprite::createFromFile(GEMS_PICTURE))
    {
        picture->setPosition(position);
        picture->setScale(tessel::Vector2(GEMS_PICTURE_SCALE, GEMS_PICTURE_SCALE));
        layer->addChild(picture);
    }
    const auto label =
        tessel::gui::Label::create(RECORD_FONT, std::to_string(gems), tessel::Vector2(0.0F, 0.5F));
    if (!label)
        return;
    label->setPosition(position + tessel::Vector2(GEMS_TEXT_GAP, 0.0F));
    label->setScale(tessel::Vector2(RECORD_SCALE, RECORD_SCALE));
    layer->addChild(label);
    gemLabels[levelId] = label;
}

// Fails only when the focus cannot be added, which makes build and create fail too.
bool LevelMenu::addFocusAndHint(const std::shared_ptr<tessel::scene::Layer>& layer)
{
    if (!addFocus(
            buttonsInOrder, layer,
            {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::BUTTON_A, tessel::GamepadButton::START}}))
        return false;
    lockedHint = tessel::gui::Label::create(RECORD_FONT, "");
    if (lockedHint)
    {
        lockedHint->setPosition(LOCKED_HINT_POSITION);
        lockedHint->setColor(LOCKED_HINT_COLOR);
        lockedHint->setVisible(false);
        layer->addChild(lockedHint);
    }
    // Each move of the focus updates the locked hint.
    getFocus().setFocusListener([this](const auto& button) { showLockedReason(button); });
    // The newest open level: where a returning player goes on.
    std::shared_ptr<tessel::gui::Button> newest;
    // Takes the last open level in grid order: with progress 2, levels 1 to 3 are open and level 3
    // gets the focus. With no open level the first button does.
    for (const auto& button : buttonsInOrder)
        if (button != backButton && button->isEnabled())
            newest = button;
    getFocus().focus(newest ? newest : buttonsInOrder.front());
    return true;
}

void LevelMenu::showLockedReason(const std::shared_ptr<tessel::gui::Button>& button)
{
    if (!lockedHint)
        return;
    const auto level = levelButtons.find(button);
    // Back and open levels hide the hint; a locked level shows its reason.
    const bool locked = level != levelButtons.end() && !button->isEnabled();
    if (locked)
        lockedHint->setText(getLockedReason(level->second->getId()));
    lockedHint->setVisible(locked);
}

void LevelMenu::addNotice(const std::shared_ptr<tessel::scene::Layer>& layer)
{
    notice = tessel::gui::Label::create(RECORD_FONT, "");
    if (!notice)
        return;
    notice->setPosition(NOTICE_POSITION);
    notice->setColor(NOTICE_COLOR);
    notice->setVisible(false);
    layer->addChild(notice);
}

void LevelMenu::showNotice(const std::string& text)
{
    if (!notice)
        return;
    notice->setText(text);
    // Empty text hides the notice.
    notice->setVisible(!text.empty());
}

std::string LevelMenu::getFocusName() const
{
    const auto level = levelButtons.find(getFocus().getFocused());
    // Any focused button that is not a level reads as "Back".
    return level == levelButtons.end() ? "Back" : "level " + std::to_string(level->second->getId());
}

void LevelMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("focus");
    writer.String(getFocusName().c_str());
    writer.Key("lockedHint");
    // Hidden labels are written as null, so a reader can tell a hidden line from empty text.
    if (lockedHint && lockedHint->isVisible())
        writer.String(lockedHint->getText().c_str());
    else
        writer.Null();
    writer.Key("notice");
    if (notice && notice->isVisible())
        writer.String(notice->getText().c_str());
    else
        writer.Null();
    writer.Key("records");
    writer.StartArray();
    for (const auto& [id, labels] : recordLabels)
    {
        writer.StartObject();
        writer.Key("level");
        writer.Int(id);
        for (const auto& label : labels)
        {
            writer.Key(label->getText() == "*" ? "mark" : "time");
            writer.String(label->getText().c_str());
        }
        const auto gems = gemLabels.find(id);
        if (gems != gemLabels.end())
        {
            writer.Key("gems");
            writer.String(gems->second->getText().c_str());
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

void LevelMenu::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    // The level keys work here too, locked levels included, and go straight to the loading menu.
    onLevelKey(event, nullptr);
}

void LevelMenu::goBack()
{
    // While this machine hosts an open race, Back returns to the host screen, which keeps that
    // race instead of hosting anew.
    if (theRace && theRace->isHost() && theRace->getEnding() == RaceSession::Ending::NONE)
        show(HostMenu::create());
    else
        show(MainMenu::create());
}

void LevelMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    if (button == backButton)
    {
        goBack();
        return;
    }
    const auto level = levelButtons.find(button);
    if (level == levelButtons.end())
        return;
    // A locked level only says again what opens it.
    if (!button->isEnabled())
    {
        showLockedReason(button);
        return;
    }
    const auto& definition = level->second;
    // Loaded in menu mode, as the level keys do.
    show(LoadingMenu::create(
        std::make_shared<Game>(definition->getId(), definition->getFileName(), Game::MENU_MODE)));
}
} // namespace Grimvale
