#pragma once

#include "state/Settings.h"
#include "tessel/events/EventHandler.h"
#include "tessel/harness/Harness.h"
#include "tessel/scene/Scene.h"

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
// value and -/+ (or a toggle) buttons for the mouse. Up/Down (or the pad's d-pad) choose a row,
// Left/Right change it, Enter (or A) toggles; Escape, the pad's B and Back return to the main
// menu. Each change is applied and saved at once through theSettings.
class SettingsMenu : public tessel::scene::Scene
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

    ~SettingsMenu() override;

    bool init();

    std::size_t getChosenRow() const { return chosenRow; }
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
    // The chosen row's text, for the run report.
    void writeReport(tessel::ReportWriter& writer) const;

    static std::shared_ptr<SettingsMenu> create();

private:
    struct RowWidgets
    {
        std::shared_ptr<tessel::gui::Label> label;
        std::shared_ptr<tessel::gui::Button> lower; // "-", or the toggle of an on/off row
        std::shared_ptr<tessel::gui::Button> raise; // "+"; none on an on/off row
    };

    bool handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event);
    bool handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event);
    bool handleUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender);
    bool handleMouse(const std::shared_ptr<tessel::MouseEvent>& event);
    void choose(std::size_t row);
    // Steps a volume by `direction` steps, or flips an on/off row.
    void change(std::size_t row, int32_t direction);
    void showValues();
    static void back();
    static Settings current();

    std::shared_ptr<tessel::EventHandler> eventHandler;
    std::array<RowWidgets, ROW_COUNT> rows;
    std::shared_ptr<tessel::gui::Label> marker;
    std::shared_ptr<tessel::gui::Button> backButton;
    std::size_t chosenRow = MUSIC_ROW;
};
} // namespace Grimvale
