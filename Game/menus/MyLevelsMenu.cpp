/*
 * Lists the player's own level files with each one's best record and lets the player scroll
 * through them and play one. init reads the folder and fills entries and bests in step, so
 * bests[i] always belongs to entries[i]. It then builds a fixed set of row labels, a marker and
 * status lines, and fills them. firstShown picks the entry on the top row, so screen row r shows
 * entry firstShown + r. scrollBy is the only place that moves firstShown, and showRows then
 * redraws the rows, the more-above/below lines and the chosen row. Every input handler ends in
 * scrollBy, playRow or goBack.
 */
#include "menus/MyLevelsMenu.h"

#include "menus/LoadingMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "scenes/MyLevelGame.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "state/MyLevels.h"
#include "tessel/core/Log.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Grimvale
{
namespace
{
// The small font the level menu writes its times in.
const char* const SMALL_FONT = "font.fnt";
// Chosen names and the marker are white, and names of levels with a problem are dimmed. The record
// column uses RECORD_COLOR when a best exists, UNFINISHED_COLOR when none does, and PROBLEM_COLOR
// when the level cannot be played. UNFINISHED_COLOR also colours the more-above/below lines, and
// PROBLEM_COLOR the hint and notice.
const tessel::Color CHOSEN_COLOR(255, 255, 255, 255);
const tessel::Color UNPLAYABLE_COLOR(150, 130, 110, 255);
const tessel::Color RECORD_COLOR(253, 177, 70, 255);
const tessel::Color UNFINISHED_COLOR(190, 180, 160, 255);
const tessel::Color PROBLEM_COLOR(255, 110, 90, 255);
const tessel::Color FOLDER_COLOR(190, 180, 160, 255);
// The list between the title and the lines above Back.
constexpr float FIRST_ROW_Y = 190.0F;
constexpr float NAME_X = -410.0F;
constexpr float RECORD_X = 110.0F;
constexpr float MARKER_X = -445.0F;
constexpr float NAME_SCALE = 0.8F;
constexpr float RECORD_SCALE = 0.7F;
constexpr float LINE_SCALE = 0.6F;
// The last of the eight rows sits at 190 - 7 * 54 = -188 and its band ends at -215. The top band
// ends at 217, so both "more" lines clear the rows.
constexpr float MORE_ABOVE_Y = 232.0F;
constexpr float MORE_BELOW_Y = -232.0F;
constexpr float HINT_Y = -266.0F;
constexpr float FOLDER_Y = -298.0F;
constexpr float NOTICE_Y = 350.0F;
// The rows take pointers and fingers across the list's width.
constexpr float ROW_HALF_WIDTH = 460.0F;
// A finger that moves less than this taps; more, and it drags the list.
constexpr float DRAG_DISTANCE = 20.0F;
// Names wider than this (design units) are cut, with "...", so the record column keeps its place.
constexpr float MAX_NAME_WIDTH = RECORD_X - NAME_X - 30.0F;

float rowY(std::size_t row)
{
    // Row 0 is at 190, row 1 at 136 and row 7 at -188.
    return FIRST_ROW_Y - MyLevelsMenu::ROW_SPACING * static_cast<float>(row);
}

// The first `characters` characters of a UTF-8 text (sequences kept whole).
std::string firstCharacters(const std::string& text, std::size_t characters)
{
    // Only lead bytes (not of the form 10xxxxxx) are counted, and `seen` grows only on them
    // because `&&` stops before the increment on continuation bytes. The text is cut just before
    // lead byte number characters+1. For "héllo" with 2, it returns "hé", the first three bytes.
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0U) != 0x80U && seen++ == characters)
            return text.substr(0, at);
    // The text has no more than `characters` characters, so all of it is returned.
    return text;
}

float widthOf(const tessel::gui::Label& label)
{
    const auto& box = label.getBoundingBox();
    // The box's width is multiplied by the label's horizontal scale, since the box is unscaled. An
    // empty box counts as zero.
    return box.isEmpty() ? 0.0F : (box.max.x - box.min.x) * label.getScale().x;
}

// Shows the title whole when it fits, else as many of its first characters as fit, with "...".
void showName(tessel::gui::Label& label, const std::string& title)
{
    label.setText(title);
    if (widthOf(label) <= MAX_NAME_WIDTH)
        return;
    // This is a binary search on the character count: `fits` is a count known to fit with "...",
    // and `tooMany` one known not to. The byte size works as the upper bound because it is never
    // fewer than the characters. For a 10-byte title: 5 fits, 7 is too wide, 6 fits, and the loop
    // stops at 6 + "...".
    std::size_t fits = 0;
    std::size_t tooMany = title.size();
    while (fits + 1 < tooMany)
    {
        const std::size_t tried = (fits + tooMany) / 2;
        label.setText(firstCharacters(title, tried) + "...");
        (widthOf(label) <= MAX_NAME_WIDTH ? fits : tooMany) = tried;
    }
    // If no prefix fits, `fits` stays 0 and the label shows only "...".
    label.setText(firstCharacters(title, fits) + "...");
}

std::shared_ptr<tessel::gui::Label> makeLine(const std::shared_ptr<tessel::scene::Layer>& layer, float y,
                                             const tessel::Color& color)
{
    // If the label cannot be created this returns null, and showLine ignores a null label, so
    // callers need no check.
    auto label = tessel::gui::Label::create(SMALL_FONT, "");
    if (!label)
        return nullptr;
    label->setPosition(tessel::Vector2(0.0F, y));
    label->setScale(tessel::Vector2(LINE_SCALE, LINE_SCALE));
    label->setColor(color);
    label->setVisible(false);
    layer->addChild(label);
    return label;
}

void showLine(const std::shared_ptr<tessel::gui::Label>& label, const std::string& text)
{
    if (!label)
        return;
    label->setText(text);
    // Empty text hides the line, so passing "" is how each status line is cleared.
    label->setVisible(!text.empty());
}

// A key or pad press that pages the list: how many rows, and which way.
std::optional<int64_t> pageOf(tessel::KeyboardKey key, int64_t total)
{
    // Page Up/Down move by one screen of rows. Home/End move by the whole list, which scrollBy's
    // clamp turns into the very top or bottom.
    const auto page = static_cast<int64_t>(MyLevelsMenu::VISIBLE_ROWS);
    switch (key)
    {
    case tessel::KeyboardKey::PRIOR:
        return -page;
    case tessel::KeyboardKey::NEXT:
        return page;
    case tessel::KeyboardKey::HOME:
        return -total;
    case tessel::KeyboardKey::END:
        return total;
    default:
        return std::nullopt;
    }
}
} // namespace

std::shared_ptr<MyLevelsMenu> MyLevelsMenu::create()
{
    // create returns null when init fails.
    auto menu = std::make_shared<MyLevelsMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

std::string MyLevelsMenu::describeBest(const Records::Best& best)
{
    // For example, 12.3 seconds and 1 death give "12.30 s, 1 death". snprintf cuts anything past
    // the buffer.
    char text[96];
    std::snprintf(text, sizeof(text), "%.2f s, %d %s", best.time, best.deaths,
                  best.deaths == 1 ? "death" : "deaths");
    return text;
}

bool MyLevelsMenu::init()
{
    // The menus share one theme: going from one to the other keeps it playing.
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    layer = addTitledMenuLayer(*this, "My levels");
    // The folder text is taken once, for the folder line. Without theMyLevels it is empty, and
    // readFolder leaves the list empty too.
    const std::string folder = theMyLevels ? theMyLevels->getLevelsFolder() : std::string();
    // readFolder must run before addListFocus and showRows, because both size themselves by
    // entries.
    readFolder();
    addRows(layer);
    addLines(layer, folder);

    // The Back button sits 40 design units above the bottom edge.
    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    const auto menu = std::make_shared<tessel::gui::Menu>();
    menu->addChild(backButton);
    addClickable({backButton});
    layer->addChild(menu);

    showRows();
    // With no entries there is nothing to focus, so the focus is skipped and the hint explains
    // instead. A failed focus setup fails init, and create then returns null.
    if (!entries.empty() && !addListFocus())
        return false;
    if (entries.empty())
        showLine(hint, "No levels yet: put .lvl files in the folder below");
    listen();
    return true;
}

void MyLevelsMenu::readFolder()
{
    if (!theMyLevels)
        return;
    // bests is filled in the same order as entries, so both are indexed by the same i everywhere.
    entries = LevelFolder::list(theMyLevels->getLevelsFolder());
    for (const auto& entry : entries)
    {
        bests.push_back(theMyLevels->getMyBest(entry.fileName));
        // This logs problems already known from the listing. Problems found when a row first shows
        // are logged in showRows.
        logProblem(entry);
    }
}

void MyLevelsMenu::logProblem(const LevelFolder::Entry& entry)
{
    if (!entry.problem.empty())
        tessel::log("My level %s cannot be played: %s", entry.path.c_str(), entry.problem.c_str());
}

void MyLevelsMenu::addRows(const std::shared_ptr<tessel::scene::Layer>& parent)
{
    for (std::size_t row = 0; row < VISIBLE_ROWS; ++row)
    {
        // These VISIBLE_ROWS label pairs are reused as the list scrolls. A pair whose labels
        // failed to create stays null and is skipped when rows are shown.
        auto& widgets = rows[row];
        // Anchored at the left, so the rows line up whatever their names.
        widgets.name = tessel::gui::Label::create(MENU_FONT, "", tessel::Vector2(0.0F, 0.5F));
        widgets.record = tessel::gui::Label::create(SMALL_FONT, "", tessel::Vector2(0.0F, 0.5F));
        if (!widgets.name || !widgets.record)
            continue;
        widgets.name->setPosition(tessel::Vector2(NAME_X, rowY(row)));
        widgets.name->setScale(tessel::Vector2(NAME_SCALE, NAME_SCALE));
        widgets.record->setPosition(tessel::Vector2(RECORD_X, rowY(row)));
        widgets.record->setScale(tessel::Vector2(RECORD_SCALE, RECORD_SCALE));
        parent->addChild(widgets.name);
        parent->addChild(widgets.record);
    }
    // The marker stays hidden until a row is first chosen, and showChosen then moves it.
    marker = tessel::gui::Label::create(MENU_FONT, ">");
    if (marker)
    {
        marker->setColor(CHOSEN_COLOR);
        marker->setScale(tessel::Vector2(NAME_SCALE, NAME_SCALE));
        marker->setVisible(false);
        parent->addChild(marker);
    }
}

void MyLevelsMenu::addLines(const std::shared_ptr<tessel::scene::Layer>& parent, const std::string& folder)
{
    moreAbove = makeLine(parent, MORE_ABOVE_Y, UNFINISHED_COLOR);
    moreBelow = makeLine(parent, MORE_BELOW_Y, UNFINISHED_COLOR);
    hint = makeLine(parent, HINT_Y, PROBLEM_COLOR);
    notice = makeLine(parent, NOTICE_Y, PROBLEM_COLOR);
    // The folder line is not kept in a member; it is set once here and never changes.
    showLine(makeLine(parent, FOLDER_Y, FOLDER_COLOR), "Levels folder: " + folder);
}

bool MyLevelsMenu::addListFocus()
{
    // A row is its name and its record: the pointer over either chooses it.
    std::vector<MenuFocus::Row> focusRows;
    // There is one focus row per shown row, so with fewer entries than VISIBLE_ROWS the focus
    // cannot reach the empty rows.
    for (std::size_t row = 0; row < shownRowCount(); ++row)
        focusRows.push_back({rows[row].name, rows[row].record});
    if (!addRowFocus(
            focusRows, [this](std::size_t row, bool chosen) { showChosen(row, chosen); },
            {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::BUTTON_A, tessel::GamepadButton::START}},
            [this](std::size_t row) { playRow(row); }))
        return false;
    // Moving past the first or last focus row is passed to onEdge, which scrolls the list.
    getFocus().setEdgeListener([this](MenuFocus::Direction direction) { onEdge(direction); });
    return true;
}

std::size_t MyLevelsMenu::shownRowCount() const
{
    // With 3 entries this gives 3; with 20 entries it gives 8.
    return std::min(VISIBLE_ROWS, entries.size());
}

const LevelFolder::Entry* MyLevelsMenu::getFocusedEntry() const
{
    if (!hasFocus())
        return nullptr;
    // The focused row counts from the top of the screen. With firstShown 5 and row 2, the entry is
    // index 7.
    const std::size_t index = firstShown + getFocus().getFocusedRow();
    return index < entries.size() ? &entries[index] : nullptr;
}

std::string MyLevelsMenu::recordText(std::size_t index) const
{
    // A problem outranks any stored best.
    if (!entries[index].problem.empty())
        return "cannot be played";
    return bests[index] ? describeBest(*bests[index]) : "not finished yet";
}

std::vector<std::pair<std::string, std::string>> MyLevelsMenu::getShownRows() const
{
    std::vector<std::pair<std::string, std::string>> shown;
    for (std::size_t row = 0; row < shownRowCount(); ++row)
        if (rows[row].name && rows[row].record)
            shown.emplace_back(rows[row].name->getText(), rows[row].record->getText());
    return shown;
}

void MyLevelsMenu::showRows()
{
    for (std::size_t row = 0; row < VISIBLE_ROWS; ++row)
    {
        const auto& widgets = rows[row];
        if (!widgets.name || !widgets.record)
            continue;
        const std::size_t index = firstShown + row;
        const bool shown = row < shownRowCount();
        widgets.name->setVisible(shown);
        widgets.record->setVisible(shown);
        if (!shown)
            continue;
        // Read when first shown: a long list costs no more than its rows on screen.
        if (LevelFolder::checkContents(entries[index]))
            logProblem(entries[index]);
        const bool playable = entries[index].problem.empty();
        showName(*widgets.name, entries[index].title);
        widgets.name->setColor(playable ? MENU_TEXT_COLOR : UNPLAYABLE_COLOR);
        widgets.record->setText(recordText(index));
        // The record column shows a problem first, then a best, then "not finished".
        widgets.record->setColor(!playable ? PROBLEM_COLOR : bests[index] ? RECORD_COLOR : UNFINISHED_COLOR);
    }
    // min keeps the unsigned subtraction from going below zero when the list is shorter than a
    // screen. With 20 entries and firstShown 10, this gives 20 - 18 = 2 more below.
    const std::size_t below = entries.size() - std::min(entries.size(), firstShown + VISIBLE_ROWS);
    showLine(moreAbove, firstShown > 0 ? std::to_string(firstShown) + " more above" : "");
    showLine(moreBelow, below > 0 ? std::to_string(below) + " more below" : "");
    // scrollBy unchose this row before moving, so it is chosen again here. The marker and hint
    // then follow the entry that now fills the row.
    if (hasFocus())
        showChosen(getFocus().getFocusedRow(), true);
}

void MyLevelsMenu::showChosen(std::size_t row, bool chosen)
{
    const std::size_t index = firstShown + row;
    if (row >= shownRowCount() || !rows[row].name)
        return;
    const bool playable = entries[index].problem.empty();
    // An unchosen name returns to the colour its playability gives it.
    rows[row].name->setColor(chosen ? CHOSEN_COLOR : playable ? MENU_TEXT_COLOR : UNPLAYABLE_COLOR);
    // The marker is not hidden when a row is unchosen; the next choice moves it.
    if (!chosen)
        return;
    if (marker)
    {
        marker->setPosition(tessel::Vector2(MARKER_X, rowY(row)));
        marker->setVisible(true);
    }
    // Why the chosen level cannot be played, in full: its row only says that it cannot.
    showLine(hint, playable ? "" : entries[index].title + ": " + entries[index].problem);
}

void MyLevelsMenu::scrollBy(int64_t count)
{
    // `last` is the highest firstShown that still fills the screen. With 20 entries it is 12, so
    // from 10 a page of +8 clamps to 12. With fewer entries than a screen it is 0, and the list
    // never scrolls.
    const auto last = static_cast<int64_t>(entries.size() - shownRowCount());
    const int64_t wanted = std::clamp(static_cast<int64_t>(firstShown) + count, int64_t{0}, last);
    if (static_cast<std::size_t>(wanted) == firstShown)
        return;
    // The old row is unchosen while firstShown still names its entry, so its colour is restored
    // correctly. The focused row number itself stays the same.
    if (hasFocus())
        showChosen(getFocus().getFocusedRow(), false);
    firstShown = static_cast<std::size_t>(wanted);
    showRows();
}

void MyLevelsMenu::onEdge(MenuFocus::Direction direction)
{
    // Moving past the top or bottom row shows the next level there.
    const std::size_t row = getFocus().getFocusedRow();
    // The focus stays on its row while the list moves under it, so the row now holds the next
    // entry. Inner moves are left to the focus.
    if (direction == MenuFocus::Direction::DOWN && row + 1 == shownRowCount())
        scrollBy(1);
    else if (direction == MenuFocus::Direction::UP && row == 0)
        scrollBy(-1);
}

void MyLevelsMenu::playRow(std::size_t row)
{
    const std::size_t index = firstShown + row;
    // Clicks and taps can name a row past the shown ones, and those are ignored.
    if (row >= shownRowCount() || index >= entries.size())
        return;
    const auto& entry = entries[index];
    if (!entry.problem.empty())
    {
        showNotice(entry.title + " cannot be played: " + entry.problem);
        return;
    }
    // A playable level goes through the loading screen as a MyLevelGame built from its path.
    show(LoadingMenu::create(std::make_shared<MyLevelGame>(entry.path)));
}

void MyLevelsMenu::showNotice(const std::string& text)
{
    showLine(notice, text);
}

void MyLevelsMenu::goBack()
{
    show(MainMenu::create());
}

void MyLevelsMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    // Only Back is a button here. Rows play through the focus, clicks and taps instead.
    if (button && button == backButton)
        goBack();
}

void MyLevelsMenu::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    // Repeats count as well, so holding a key keeps paging.
    if (event->type != tessel::KEY_PRESSED && event->type != tessel::KEY_REPEATED)
        return;
    if (const auto page = pageOf(event->key, static_cast<int64_t>(entries.size())))
        scrollBy(*page);
}

void MyLevelsMenu::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    // The shoulders page by a screen; other pad buttons are left to the focus.
    if (event->type != tessel::GAMEPAD_BUTTON || !event->pressed)
        return;
    const auto page = static_cast<int64_t>(VISIBLE_ROWS);
    if (event->button == tessel::GamepadButton::LEFT_SHOULDER)
        scrollBy(-page);
    else if (event->button == tessel::GamepadButton::RIGHT_SHOULDER)
        scrollBy(page);
}

float MyLevelsMenu::designY(const tessel::Vector2& screenPosition) const
{
    // This returns the y coordinate in design units under the layer's camera, or 0 without a layer
    // or camera.
    const auto& camera = layer ? layer->getCamera() : nullptr;
    return camera ? camera->convertScreenToWorld(screenPosition).y : 0.0F;
}

std::optional<std::size_t> MyLevelsMenu::rowAt(const tessel::Vector2& screenPosition) const
{
    const auto& camera = layer ? layer->getCamera() : nullptr;
    if (!camera)
        return std::nullopt;
    const tessel::Vector2 point = camera->convertScreenToWorld(screenPosition);
    // Points outside the list's width never pick a row.
    if (std::fabs(point.x) > ROW_HALF_WIDTH)
        return std::nullopt;
    // Each row owns a band ROW_SPACING tall centred on its y, so row 0 covers 163 to 217. On a
    // shared edge the upper row wins.
    for (std::size_t row = 0; row < shownRowCount(); ++row)
        if (std::fabs(point.y - rowY(row)) <= ROW_SPACING / 2.0F)
            return row;
    return std::nullopt;
}

void MyLevelsMenu::handleMouse(const std::shared_ptr<tessel::MouseEvent>& event)
{
    if (event->type == tessel::MOUSE_WHEEL)
    {
        // A notch away from the player (up) shows the rows above.
        scrollBy(-static_cast<int64_t>(std::lround(event->scroll.y)));
        return;
    }
    if (event->button != tessel::MouseButton::LEFT)
        return;
    if (event->type == tessel::MOUSE_PRESSED)
        pressedRow = rowAt(event->position);
    else if (event->type == tessel::MOUSE_RELEASED)
    {
        const auto row = rowAt(event->position);
        const bool clicked = row && row == pressedRow;
        pressedRow.reset();
        if (clicked && hasFocus())
        {
            // The row is focused first, so the marker and hint follow it before it plays.
            getFocus().focusRow(*row);
            playRow(*row);
        }
    }
}

void MyLevelsMenu::handleTouch(const std::shared_ptr<tessel::TouchEvent>& event)
{
    const float y = designY(event->position);
    if (event->type == tessel::TOUCH_STARTED)
    {
        // Only the first finger is tracked; others are ignored until it lifts.
        if (!touch)
            touch = Touch{event->touchId, y, y, rowAt(event->position), false};
        return;
    }
    if (!touch || touch->id != event->touchId)
        return;
    if (event->type == tessel::TOUCH_MOVED)
    {
        // Once the finger has moved more than 20 units it stays a drag, even if it comes back, so
        // lifting it will not tap.
        if (std::fabs(y - touch->startY) > DRAG_DISTANCE)
            touch->dragged = true;
        // The list follows the finger a whole row at a time: up shows the rows below.
        while (touch->dragged && std::fabs(y - touch->anchorY) >= ROW_SPACING)
        {
            const float step = y > touch->anchorY ? ROW_SPACING : -ROW_SPACING;
            scrollBy(step > 0.0F ? 1 : -1);
            touch->anchorY += step;
        }
        return;
    }
    // The touch is copied, then freed, so any event other than a start or move from this finger
    // releases it.
    const Touch ended = *touch;
    touch.reset();
    // Only a plain end without a drag counts as a tap.
    if (event->type != tessel::TOUCH_ENDED || ended.dragged)
        return;
    // Taps on Back are checked here, before the rows.
    if (isPointerOver(backButton, event->position))
    {
        goBack();
        return;
    }
    const auto row = rowAt(event->position);
    // A tap plays a row only if it lifts on the row it started on.
    if (row && row == ended.row && hasFocus())
    {
        getFocus().focusRow(*row);
        playRow(*row);
    }
}

void MyLevelsMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    // Missing or hidden lines are written as null.
    const auto optionalLine = [&writer](const std::shared_ptr<tessel::gui::Label>& label)
    {
        if (label && label->isVisible())
            writer.String(label->getText().c_str());
        else
            writer.Null();
    };
    writer.StartObject();
    writer.Key("focus");
    if (const auto* focused = getFocusedEntry())
        writer.String(focused->title.c_str());
    else
        writer.Null();
    writer.Key("firstShown");
    writer.Uint64(firstShown);
    writer.Key("notice");
    optionalLine(notice);
    writer.Key("hint");
    optionalLine(hint);
    writer.Key("levels");
    writer.StartArray();
    // Every entry is written, not just the shown ones.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        writer.StartObject();
        writer.Key("name");
        writer.String(entries[i].title.c_str());
        writer.Key("record");
        // A level that cannot be played gets a null record even if a best is stored for it.
        if (entries[i].problem.empty() && bests[i])
            writer.String(describeBest(*bests[i]).c_str());
        else
            writer.Null();
        writer.Key("problem");
        if (entries[i].problem.empty())
            writer.Null();
        else
            writer.String(entries[i].problem.c_str());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}
} // namespace Grimvale
