#pragma once

#include "tessel/events/EventHandler.h"
#include "tessel/harness/Harness.h"
#include "tessel/scene/Scene.h"

#include <memory>

namespace tessel::gui
{
class Button;
}

namespace Grimvale
{
class MenuFocus;

// Where online races begin: host one or join one. The focus starts on hosting; Enter, START and
// A activate the focused button; Escape, B and BACK return to the main menu.
class OnlineMenu : public tessel::scene::Scene
{
public:
    ~OnlineMenu() override;

    bool init();

    const std::shared_ptr<tessel::gui::Button>& getHostButton() const { return hostButton; }
    const std::shared_ptr<tessel::gui::Button>& getJoinButton() const { return joinButton; }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    MenuFocus& getFocus() const { return *focus; }
    // The focused button's caption, for the run report.
    void writeReport(tessel::ReportWriter& writer) const;

    static std::shared_ptr<OnlineMenu> create();

private:
    bool handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event);
    bool handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event);
    bool handleUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender);
    void activate(const std::shared_ptr<tessel::gui::Button>& button);

    std::shared_ptr<tessel::EventHandler> eventHandler;
    std::shared_ptr<tessel::gui::Button> hostButton;
    std::shared_ptr<tessel::gui::Button> joinButton;
    std::shared_ptr<tessel::gui::Button> backButton;
    std::unique_ptr<MenuFocus> focus;
};
} // namespace Grimvale
