/*
 * Builds one world's level table: a header, then one row per level with a name button and time,
 * deaths, medal and gems cells read from saved progress, then Back. The row buttons followed by
 * Back form the focus order, and a focus listener shows the locked reason whenever a locked row is
 * focused. activate plays an open level through the loading screen, repeats the reason for a
 * locked one, or goes back; touch releases are routed to activate. Rows are appended in level
 * order and init stops at the first failing row, so a row's position in rows equals its level
 * index in the world, which showLockedReason and activate compute by pointer difference.
 */
#include "menus/WorldLevelsMenu.h"

#include "entities/GemCount.h"
#include "level/WorldList.h"
#include "menus/LoadingMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "menus/WorldsMenu.h"
#include "scenes/WorldGame.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "state/WorldProgress.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"

#include <cstdio>

namespace Grimvale
{
namespace
{
const char* const SMALL_FONT = "font.fnt";
const tessel::Color CELL_COLOR(230, 215, 190, 255);
const tessel::Color HEADER_COLOR(253, 177, 70, 255);
const tessel::Color LOCKED_COLOR(150, 130, 110, 255);
const tessel::Color NOTICE_COLOR(255, 110, 90, 255);
const tessel::Color GOLD_COLOR(255, 215, 80, 255);
const tessel::Color SILVER_COLOR(215, 220, 230, 255);
const tessel::Color BRONZE_COLOR(215, 140, 80, 255);
constexpr float HEADER_Y = 212.0F;
constexpr float FIRST_ROW_Y = 168.0F;
constexpr float ROW_SPACING = 50.0F;
constexpr float NAME_X = -250.0F;
constexpr float NAME_SCALE = 0.7F;
constexpr float CELL_SCALE = 0.7F;
// The columns after the name: time, deaths, medal, gems.
constexpr float COLUMN_X[] = {70.0F, 200.0F, 315.0F, 430.0F};
constexpr float HINT_Y = -262.0F;
constexpr float NOTICE_Y = 345.0F;

// Each row sits ROW_SPACING below the last, e.g. index 2 gives 168 - 2 * 50 = 68.
float rowY(std::size_t index)
{
    return FIRST_ROW_Y - ROW_SPACING * static_cast<float>(index);
}

// Creates a small-font label, places, scales and colours it and adds it to the layer; returns null
// when the label cannot be created, and most callers ignore the result.
std::shared_ptr<tessel::gui::Label> addCell(const std::shared_ptr<tessel::scene::Layer>& layer,
                                            const std::string& text, float x, float y,
                                            const tessel::Color& color)
{
    auto label = tessel::gui::Label::create(SMALL_FONT, text);
    if (!label)
        return nullptr;
    label->setPosition(tessel::Vector2(x, y));
    label->setScale(tessel::Vector2(CELL_SCALE, CELL_SCALE));
    label->setColor(color);
    layer->addChild(label);
    return label;
}

tessel::Color colorOf(Medal medal)
{
    switch (medal)
    {
    case Medal::GOLD:
        return GOLD_COLOR;
    case Medal::SILVER:
        return SILVER_COLOR;
    case Medal::BRONZE:
        return BRONZE_COLOR;
    case Medal::NONE:
        break;
    }
    // NONE, and any value the switch does not name, gets the plain cell colour.
    return CELL_COLOR;
}
} // namespace

std::shared_ptr<MenuScreen> WorldLevelsMenu::create(int32_t worldId)
{
    auto menu = std::make_shared<WorldLevelsMenu>();
    if (menu->init(worldId))
        return menu;
    return WorldsMenu::create();
}

std::shared_ptr<MenuScreen> WorldLevelsMenu::createSaying(int32_t worldId, const std::string& text)
{
    auto menu = std::make_shared<WorldLevelsMenu>();
    // The notice is shown only on a built menu; when the world is unknown the text is dropped with
    // it.
    if (!menu->init(worldId))
        return WorldsMenu::create();
    menu->showNotice(text);
    return menu;
}

bool WorldLevelsMenu::init(int32_t newWorldId)
{
    worldId = newWorldId;
    const World* world = WorldList::getInstance()->findWorld(worldId);
    if (!world)
        return false;
    // The menus share one theme: going from one to the other keeps it playing.
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addTitledMenuLayer(*this, world->name);
    addHeader(layer);

    // The level and Back buttons go into this Menu node, which joins the layer only at the end,
    // after the focus glow.
    const auto menu = std::make_shared<tessel::gui::Menu>();
    for (std::size_t i = 0; i < world->levels.size(); ++i)
        if (!addRow(*world, i, layer, menu))
            return false;
    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    if (!backButton)
        return false;
    menu->addChild(backButton);

    // Focus order is the rows top to bottom, then Back.
    std::vector<std::shared_ptr<tessel::gui::Button>> buttons;
    for (const auto& row : rows)
        buttons.push_back(row.button);
    buttons.push_back(backButton);
    // The focus glow goes in first, to be drawn behind the buttons.
    if (!addFocus(
            buttons, layer,
            {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::BUTTON_A, tessel::GamepadButton::START}}))
        return false;
    // Both labels may be null; showNotice and showLockedReason check for that before using them.
    hint = addCell(layer, "", 0.0F, HINT_Y, HEADER_COLOR);
    notice = addCell(layer, "", 0.0F, NOTICE_Y, NOTICE_COLOR);
    // Hides the empty notice until createSaying or a caller gives it text.
    showNotice("");
    getFocus().setFocusListener([this](const auto& button) { showLockedReason(button); });
    // Where a returning player goes on: the first open level not finished yet, else the last open.
    const WorldProgress progress = WorldProgress::current();
    // start keeps the last open row seen and the loop stops at the first open unfinished one, e.g.
    // rows finished, finished, unfinished, locked give the third; all open rows finished gives the
    // last open; no open row leaves start null and Back takes the focus.
    std::shared_ptr<tessel::gui::Button> start;
    for (const auto& row : rows)
    {
        if (!row.open)
            continue;
        start = row.button;
        if (!progress.isFinished(row.levelId))
            break;
    }
    getFocus().focus(start ? start : backButton);
    layer->addChild(menu);
    listen();
    return true;
}

void WorldLevelsMenu::addHeader(const std::shared_ptr<tessel::scene::Layer>& layer)
{
    addCell(layer, "Level", NAME_X, HEADER_Y, HEADER_COLOR);
    const char* const titles[] = {"Time", "Deaths", "Medal", "Gems"};
    for (std::size_t column = 0; column < 4; ++column)
        addCell(layer, titles[column], COLUMN_X[column], HEADER_Y, HEADER_COLOR);
}

bool WorldLevelsMenu::addRow(const World& world, std::size_t index,
                             const std::shared_ptr<tessel::scene::Layer>& layer,
                             const std::shared_ptr<tessel::scene::Node>& menu)
{
    // Progress is read again for each row.
    const WorldProgress progress = WorldProgress::current();
    const WorldLevel& level = world.levels[index];
    Row row;
    row.levelId = level.id;
    row.name = level.name;
    row.open = progress.isLevelOpen(world, index);
    const auto best = progress.getBest(level.id);
    const Medal medal = progress.getMedal(level);
    char timeText[32];
    // Filled with 0.00 when there is no best, but the text is only used when a best exists.
    std::snprintf(timeText, sizeof(timeText), "%.2f s", best ? best->time : 0.0);
    // With a best the time reads e.g. "12.34 s"; an open level without one reads "finished" if
    // marked finished, else "-"; a closed level reads "locked".
    row.time = best ? timeText : row.open ? (progress.isFinished(level.id) ? "finished" : "-") : "locked";
    row.deaths = best ? std::to_string(best->deaths) : "-";
    row.medal = medal == Medal::NONE ? "-" : medalName(medal);
    // Collected over total, e.g. "3 / 5"; with no best the collected count is 0.
    row.gems = std::to_string(best ? WorldProgress::gemsOf(*best) : 0) + " / " +
               std::to_string(GemCount::inLevel(level.fileName));

    const float y = rowY(index);
    row.button = makeMenuButton(level.name, tessel::Vector2(NAME_X, y));
    if (!row.button)
        return false;
    row.button->setScale(tessel::Vector2(NAME_SCALE, NAME_SCALE));
    // A locked level's button is disabled but stays in the focus order, so it can still be focused
    // to show its reason.
    row.button->setEnabled(row.open);
    // Before the focus takes the caption's colour: a locked level's name stays dim.
    if (!row.open && row.button->getLabel())
        row.button->getLabel()->setColor(LOCKED_COLOR);
    menu->addChild(row.button);
    const tessel::Color color = row.open ? CELL_COLOR : LOCKED_COLOR;
    const std::string* texts[] = {&row.time, &row.deaths, &row.medal, &row.gems};
    // Column 2 is the medal, coloured by the medal won; the others are dim on a locked row; cells
    // that fail to create are skipped, so cells may hold fewer than four.
    for (std::size_t column = 0; column < 4; ++column)
        if (auto cell =
                addCell(layer, *texts[column], COLUMN_X[column], y, column == 2 ? colorOf(medal) : color))
            row.cells.push_back(std::move(cell));
    rows.push_back(std::move(row));
    return true;
}

// A null button matches no row; the returned pointer points into rows, which only grows during
// init.
const WorldLevelsMenu::Row* WorldLevelsMenu::rowOf(const std::shared_ptr<tessel::gui::Button>& button) const
{
    for (const auto& row : rows)
        if (button && row.button == button)
            return &row;
    return nullptr;
}

void WorldLevelsMenu::showLockedReason(const std::shared_ptr<tessel::gui::Button>& button)
{
    if (!hint)
        return;
    const Row* row = rowOf(button);
    const World* world = WorldList::getInstance()->findWorld(worldId);
    // Locked only when the button is a row, that row is closed and the world is still in the list.
    const bool locked = row && !row->open && world;
    if (locked)
        hint->setText(WorldProgress::levelLockedReason(*world, static_cast<std::size_t>(row - rows.data())));
    // The hint is hidden on an open row, on Back and on a world no longer found.
    hint->setVisible(locked);
}

void WorldLevelsMenu::showNotice(const std::string& text)
{
    if (!notice)
        return;
    notice->setText(text);
    // Empty text hides the label instead of showing an empty line.
    notice->setVisible(!text.empty());
}

std::string WorldLevelsMenu::getFocusName() const
{
    const Row* row = rowOf(getFocus().getFocused());
    // Any focused button that is not a row, including none, reports "Back".
    return row ? row->name : "Back";
}

void WorldLevelsMenu::goBack()
{
    show(WorldsMenu::create());
}

void WorldLevelsMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    if (button && button == backButton)
    {
        goBack();
        return;
    }
    const Row* row = rowOf(button);
    const World* world = WorldList::getInstance()->findWorld(worldId);
    if (!row || !world)
        return;
    if (!row->open)
    {
        // A locked level only says again what opens it.
        getFocus().focus(button);
        showLockedReason(button);
        return;
    }
    const auto index = static_cast<std::size_t>(row - rows.data());
    // Builds the game for this level index and hands it to the loading screen.
    show(LoadingMenu::create(std::make_shared<WorldGame>(*world, index)));
}

void WorldLevelsMenu::handleTouch(const std::shared_ptr<tessel::TouchEvent>& event)
{
    // Only a touch's end acts; Back is tested first, then rows top to bottom, and the first hit
    // wins.
    if (event->type != tessel::TOUCH_ENDED)
        return;
    if (isPointerOver(backButton, event->position))
    {
        activate(backButton);
        return;
    }
    for (const auto& row : rows)
        if (isPointerOver(row.button, event->position))
        {
            activate(row.button);
            return;
        }
}

void WorldLevelsMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    // A missing or hidden label is written as null rather than its stale text.
    const auto optionalLine = [&writer](const std::shared_ptr<tessel::gui::Label>& label)
    {
        if (label && label->isVisible())
            writer.String(label->getText().c_str());
        else
            writer.Null();
    };
    writer.StartObject();
    writer.Key("world");
    writer.Int(worldId);
    writer.Key("focus");
    writer.String(getFocusName().c_str());
    writer.Key("hint");
    optionalLine(hint);
    writer.Key("notice");
    optionalLine(notice);
    writer.Key("levels");
    writer.StartArray();
    for (const auto& row : rows)
    {
        writer.StartObject();
        writer.Key("id");
        writer.Int(row.levelId);
        writer.Key("name");
        writer.String(row.name.c_str());
        writer.Key("open");
        writer.Bool(row.open);
        writer.Key("time");
        writer.String(row.time.c_str());
        writer.Key("deaths");
        writer.String(row.deaths.c_str());
        writer.Key("medal");
        writer.String(row.medal.c_str());
        writer.Key("gems");
        writer.String(row.gems.c_str());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}
} // namespace Grimvale
