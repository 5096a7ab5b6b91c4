#pragma once

#include "level/LevelFolder.h"
#include "menus/MenuScreen.h"
#include "state/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessel::gui
{
class Button;
class Label;
} // namespace tessel::gui
namespace tessel::scene
{
class Layer;
}

namespace Grimvale
{
// The player's own levels: every ".lvl" file of the levels folder beside the save, by name, each
// with its best time and fewest deaths, or why it cannot be played (a file is read when its row
// first shows). Up to VISIBLE_ROWS show at
// once; the list scrolls when the focus moves past its ends, by Page Up/Down, Home/End, the pad's
// shoulders, the mouse wheel and by dragging a finger. Enter, the pad's A or START, a click or a
// tap plays the level through the loading screen; Escape, B and BACK (or the Back button) return
// to the main menu.
class MyLevelsMenu : public MenuScreen
{
public:
    static constexpr std::size_t VISIBLE_ROWS = 8;
    static constexpr float ROW_SPACING = 54.0F;

    bool init();

    const std::vector<LevelFolder::Entry>& getEntries() const { return entries; }
    // The entry on the focused row; null when the list is empty.
    const LevelFolder::Entry* getFocusedEntry() const;
    // Where the list shows from: the entry on the top row.
    std::size_t getFirstShown() const { return firstShown; }
    // Shown rows, top down: the title and what the record column says ("12.34 s, 0 deaths",
    // "not finished yet" or "cannot be played").
    std::vector<std::pair<std::string, std::string>> getShownRows() const;
    // The record column's label of a shown row (the pointer or a finger over it chooses the row).
    const std::shared_ptr<tessel::gui::Label>& getRecordLabel(std::size_t row) const
    {
        return rows[row].record;
    }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    // The line under the list: why the focused level cannot be played, or what to do with an empty list.
    const std::shared_ptr<tessel::gui::Label>& getHint() const { return hint; }
    // A one-line notice at the top, e.g. that a level could not be loaded; hidden until shown.
    void showNotice(const std::string& text);
    const std::shared_ptr<tessel::gui::Label>& getNotice() const { return notice; }
    // Moves the list by whole rows (down the list for positive counts), keeping the focused row.
    void scrollBy(int64_t rows);

    const char* getSceneName() const override { return "MyLevelsMenu"; }
    // The focused level, where the list shows from, the notice, and every level with its record.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    static std::shared_ptr<MyLevelsMenu> create();
    // "12.34 s, 2 deaths".
    static std::string describeBest(const Records::Best& best);

private:
    struct RowWidgets
    {
        std::shared_ptr<tessel::gui::Label> name;
        std::shared_ptr<tessel::gui::Label> record;
    };
    // A finger on the list: a tap plays a level, a drag scrolls.
    struct Touch
    {
        uint64_t id = 0;
        float startY = 0.0F;  // design units
        float anchorY = 0.0F; // where the last whole row of the drag was taken
        std::optional<std::size_t> row;
        bool dragged = false;
    };

    void readFolder();
    static void logProblem(const LevelFolder::Entry& entry);
    void addRows(const std::shared_ptr<tessel::scene::Layer>& layer);
    void addLines(const std::shared_ptr<tessel::scene::Layer>& layer, const std::string& folder);
    bool addListFocus();
    std::size_t shownRowCount() const;
    void showRows();
    void showChosen(std::size_t row, bool chosen);
    void onEdge(MenuFocus::Direction direction);
    void playRow(std::size_t row);
    std::string recordText(std::size_t index) const;
    // The shown row whose band holds the pointer or finger, in normalised window coordinates.
    std::optional<std::size_t> rowAt(const tessel::Vector2& screenPosition) const;
    float designY(const tessel::Vector2& screenPosition) const;

    void goBack() override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;
    void handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event) override;
    void handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event) override;
    void handleMouse(const std::shared_ptr<tessel::MouseEvent>& event) override;
    void handleTouch(const std::shared_ptr<tessel::TouchEvent>& event) override;

    std::vector<LevelFolder::Entry> entries;
    std::vector<std::optional<Records::Best>> bests;
    std::size_t firstShown = 0;
    std::shared_ptr<tessel::scene::Layer> layer;
    std::array<RowWidgets, VISIBLE_ROWS> rows;
    std::shared_ptr<tessel::gui::Label> marker;
    std::shared_ptr<tessel::gui::Label> moreAbove;
    std::shared_ptr<tessel::gui::Label> moreBelow;
    std::shared_ptr<tessel::gui::Label> hint;
    std::shared_ptr<tessel::gui::Label> notice;
    std::shared_ptr<tessel::gui::Button> backButton;
    std::optional<std::size_t> pressedRow;
    std::optional<Touch> touch;
};
} // namespace Grimvale
