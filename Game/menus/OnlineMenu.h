#pragma once

#include "menus/MenuScreen.h"

#include <memory>

namespace tessel::gui
{
class Button;
}

namespace Grimvale
{
// Where online races begin: host one or join one. The focus starts on hosting; Enter, START and
// A activate the focused button; Escape, B and BACK return to the main menu.
class OnlineMenu : public MenuScreen
{
public:
    bool init();

    const std::shared_ptr<tessel::gui::Button>& getHostButton() const { return hostButton; }
    const std::shared_ptr<tessel::gui::Button>& getJoinButton() const { return joinButton; }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    const char* getSceneName() const override { return "OnlineMenu"; }
    // The focused button's caption.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    static std::shared_ptr<OnlineMenu> create();

private:
    void goBack() override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;

    std::shared_ptr<tessel::gui::Button> hostButton;
    std::shared_ptr<tessel::gui::Button> joinButton;
    std::shared_ptr<tessel::gui::Button> backButton;
};
} // namespace Grimvale
