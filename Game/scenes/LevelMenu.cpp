/*
 * Builds the level choice scene: a background, a three-wide grid of level buttons enabled by saved
 * progress, a Back button and best-time labels read from the records. levelButtons maps each
 * button to its definition, so a click finds the level to load; a level click builds a Game in
 * menu mode and opens the loading screen, and Back opens the main menu. build registers one event
 * handler whose UI callback captures this; the destructor removes it.
 */
#include "scenes/LevelMenu.h"

#include "level/LevelDefinition.h"
#include "level/LevelManager.h"
#include "scenes/Game.h"
#include "scenes/LevelKeys.h"
#include "scenes/LoadingMenu.h"
#include "scenes/MainMenu.h"
#include "scenes/MenuLayer.h"
#include "scenes/Progress.h"
#include "scenes/Records.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"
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
// The labels are the layer's children, not the button's, so BUTTON_SCALE does not shrink these
// offsets from the button's centre; (80, 55) falls inside the top right of a 200 x 150 picture.
const tessel::Vector2 STAR_OFFSET(80.0F, 55.0F);
const tessel::Vector2 TIME_OFFSET(0.0F, -55.0F);
const tessel::Color STAR_COLOR(253, 177, 70, 255);
} // namespace

// Takes the definitions from LevelManager through init.
std::shared_ptr<LevelMenu> LevelMenu::create()
{
    auto menu = std::make_shared<LevelMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

// Builds from the given definitions instead of LevelManager's.
std::shared_ptr<LevelMenu> LevelMenu::create(const LevelDefinitions& definitions)
{
    auto menu = std::make_shared<LevelMenu>();
    if (!menu->build(definitions))
        return nullptr;
    return menu;
}

LevelMenu::~LevelMenu()
{
    // The dispatcher is looked up again and checked, since the engine may no longer have one when
    // the menu goes.
    if (eventHandler)
        if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
            dispatcher->removeEventHandler(eventHandler);
}

bool LevelMenu::isUnlocked(int32_t levelId, uint32_t progress)
{
    // Unsigned on purpose: an id of 0 or below wraps to a huge number and never opens.
    const auto id = static_cast<uint32_t>(levelId);
    // Level 1 opens with progress 0 (0 >= 0), level 3 needs progress 2, and level 5 is above the
    // limit whatever the progress.
    return id <= LAST_UNLOCKABLE_LEVEL && progress >= id - 1U;
}

tessel::Vector2 LevelMenu::getButtonPosition(std::size_t index)
{
    // Three buttons a row, 300 apart, rows 200 apart: index 0 sits at (-300, 200), 2 at (300,
    // 200), 3 at (-300, 0) and 4 at (0, 0).
    return tessel::Vector2(300.0F * static_cast<float>(index % 3) - 300.0F,
                           200.0F - 200.0F * static_cast<float>(index / 3));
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

    // Without saved progress it counts as 0, so only level 1 opens.
    const uint32_t progress = theProgress ? theProgress->getMaxLevel() : 0;
    const auto menu = std::make_shared<tessel::gui::Menu>();
    for (std::size_t i = 0; i < definitions.size(); ++i)
        addLevelButton(definitions[i], i, menu, progress);

    backButton = tessel::gui::Button::create("", "", "", "", "Back", tessel::Color(253, 177, 70, 255),
                                             "AmericanPatriot.fnt");
    // Forty units above the screen's bottom edge, with the origin at the screen centre.
    backButton->setPosition(tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    menu->addChild(backButton);
    layer->addChild(menu);
    // Added after the menu, so the labels come later among the layer's children than the buttons.
    for (std::size_t i = 0; i < definitions.size(); ++i)
        addRecordLabels(definitions[i], i, layer);

    eventHandler = std::make_shared<tessel::EventHandler>();
    eventHandler->keyboardHandler = onLevelKey;
    // Captures this, which is why the destructor has to remove the handler.
    eventHandler->uiHandler = [this](const auto& event, const tessel::Sender& sender)
    { return handleUI(event, sender); };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);
    return true;
}

void LevelMenu::addLevelButton(const std::shared_ptr<LevelDefinition>& definition, std::size_t index,
                               const std::shared_ptr<tessel::scene::Node>& menu, uint32_t progress)
{
    // A null definition adds no button but still uses its index, leaving a gap in the grid.
    if (!definition)
        return;
    const auto button =
        tessel::gui::Button::create(definition->getIcon(), definition->getIcon(), "",
                                    definition->getDisabledIcon(), "", tessel::Color::WHITE, "");
    // handleUI matches the click's sender against these keys to find the level.
    levelButtons[button] = definition;

    const bool unlocked = isUnlocked(definition->getId(), progress);
    button->setEnabled(unlocked);
    if (const auto outline = tessel::scene::Sprite::createFromFile(unlocked ? "level_outline.png"
                                                                            : "level_outline_disabled.png"))
    {
        // Not pickable, so clicks on the outline go to the button under it.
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
    // No records object or no best time for the level: the button gets no labels.
    if (!definition || !theRecords)
        return;
    const auto best = theRecords->getBest(definition->getId());
    if (!best)
        return;
    char timeText[64];
    // A best time of 7.5 shows as "7.50 s".
    std::snprintf(timeText, sizeof(timeText), "%.2f s", best->time);
    const auto star = tessel::gui::Label::create(RECORD_FONT, "*");
    const auto time = tessel::gui::Label::create(RECORD_FONT, timeText);
    // All of a level's labels are kept under its id.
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
    // The star's colour and scale are set after the loop, so its 1.5 replaces the RECORD_SCALE set
    // there.
    if (star)
    {
        star->setColor(STAR_COLOR);
        star->setScale(tessel::Vector2(1.5F, 1.5F));
    }
}

bool LevelMenu::handleUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender)
{
    // Only clicks act; any other event returns true untouched.
    if (event->type != tessel::NODE_CLICKED)
        return true;
    auto& sceneManager = *tessel::theEngine().getSceneManager();
    if (isSender(sender, backButton))
    {
        sceneManager.setScene(MainMenu::create());
        return true;
    }
    std::shared_ptr<Game> game;
    // The loop does not stop at a match; if several buttons matched, the last one would give the
    // game.
    for (const auto& [button, definition] : levelButtons)
        if (isSender(sender, button))
            game = std::make_shared<Game>(definition->getId(), definition->getFileName(), Game::MENU_MODE);
    // Last: replacing the scene releases this menu and its buttons.
    if (game)
        sceneManager.setScene(LoadingMenu::create(game));
    return true;
}
} // namespace Grimvale
