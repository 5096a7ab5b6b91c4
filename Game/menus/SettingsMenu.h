#pragma once

#include "menus/MenuScreen.h"
#include "state/Settings.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace tessel::gui
{
class Button;
class Label;
} // namespace tessel::gui

namespace Grimvale
{
// The settings screen: music and effects volume, full screen and vsync, one row each with its
// value and -/+ (or a toggle) buttons for the mouse. Up/Down (or the pad's d-pad or stick) choose a
// row, as the pointer over it does, Left/Right change it, Enter (or A) toggles; Escape, the pad's B
// and BACK return to the main menu. Each change is applied and saved at once through theSettings.
class SettingsMenu : public MenuScreen
{
public:
    enum Row : std::size_t
    {
        MUSIC_ROW,
        EFFECTS_ROW,
        FULLSCREEN_ROW,
        VSYNC_ROW,
        ROW_COUNT
    };

    bool init();

    std::size_t getChosenRow() const { return getFocus().getFocusedRow(); }
    // The text of a row, e.g. "Music 80 %" or "Vsync: on".
    std::string getRowText(std::size_t row) const;
    const std::shared_ptr<tessel::gui::Label>& getRowLabel(std::size_t row) const { return rows[row].label; }
    const std::shared_ptr<tessel::gui::Button>& getLowerButton(std::size_t row) const
    {
        return rows[row].lower;
    }
    const std::shared_ptr<tessel::gui::Button>& getRaiseButton(std::size_t row) const
    {
        return rows[row].raise;
    }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    const char* getSceneName() const override { return "SettingsMenu"; }
    // The chosen row's text.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    static std::shared_ptr<SettingsMenu> create();

private:
    struct RowWidgets
    {
        std::shared_ptr<tessel::gui::Label> label;
        std::shared_ptr<tessel::gui::Button> lower; // "-", or the toggle of an on/off row
        std::shared_ptr<tessel::gui::Button> raise; // "+"; none on an on/off row
    };

    void handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event) override;
    void handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event) override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;
    void goBack() override;
    bool makeRowFocus();
    void showChosen(std::size_t row, bool chosen);
    // Steps a volume by `direction` steps, or flips an on/off row.
    void change(std::size_t row, int32_t direction);
    void showValues();
    static Settings current();

    std::array<RowWidgets, ROW_COUNT> rows;
    std::shared_ptr<tessel::gui::Label> marker;
    std::shared_ptr<tessel::gui::Button> backButton;
};
} // namespace Grimvale
