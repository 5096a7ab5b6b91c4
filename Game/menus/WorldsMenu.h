#pragma once

#include "menus/MenuScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Button;
class Label;
} // namespace tessel::gui

namespace Grimvale
{
// Every world of the world list: its name, how many of its levels are finished and the medals won
// there; a locked world says what opens it. Choosing an open world shows its levels
// (WorldLevelsMenu). The focus starts on the newest open world; the arrows, the d-pad and the left
// stick move it, Enter, A and START choose, a click or a tap chooses at once, Escape, B and BACK
// return to the main menu.
class WorldsMenu : public MenuScreen
{
public:
    struct Entry
    {
        int32_t worldId = 0;
        std::string name;
        bool open = false;
        std::string summary; // "3 of 7 levels finished - Gold 1, Silver 0, Bronze 2", or what opens it
        std::shared_ptr<tessel::gui::Button> button;
        std::shared_ptr<tessel::gui::Label> line;
    };

    bool init();

    const std::vector<Entry>& getEntries() const { return entries; }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    // Why the worlds come from the level list, or a locked world chosen; hidden when there is none.
    const std::shared_ptr<tessel::gui::Label>& getNotice() const { return notice; }
    // The focused world's name, or "Back".
    std::string getFocusName() const;

    const char* getSceneName() const override { return "WorldsMenu"; }
    // The focus, the notice and every world with its summary.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    static std::shared_ptr<WorldsMenu> create();

private:
    void showNotice(const std::string& text);
    void goBack() override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;
    void handleTouch(const std::shared_ptr<tessel::TouchEvent>& event) override;

    std::vector<Entry> entries;
    std::shared_ptr<tessel::gui::Button> backButton;
    std::shared_ptr<tessel::gui::Label> notice;
};
} // namespace Grimvale
