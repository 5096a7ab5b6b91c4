#pragma once

#include "menus/MenuScreen.h"
#include "tessel/core/UpdateCallback.h"

#include <memory>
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
// The host's screen: it hosts a race on entering (or keeps the one this machine already hosts),
// says what to tell the friends who join (this machine's address and the port) and who is in, as
// they come and go. "Pick a level" leads to the level menu, whose pick starts the race for
// everyone; "Back", Escape, B and BACK leave the race. Hosting that fails says why.
class HostMenu : public MenuScreen
{
public:
    ~HostMenu() override;

    bool init();

    // Empty when hosting failed.
    const std::shared_ptr<tessel::gui::Button>& getPickButton() const { return pickButton; }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    // The lines shown, top down: the address to tell, or why hosting failed, then who is in.
    std::vector<std::string> getLines() const;
    const char* getSceneName() const override { return "HostMenu"; }
    // The focused button's caption and the lines.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    static std::shared_ptr<HostMenu> create();

private:
    void update();
    void showMembers();
    // Leaves the race.
    void goBack() override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;

    std::shared_ptr<tessel::UpdateCallback> updateCallback;
    std::shared_ptr<tessel::scene::Layer> layer;
    std::shared_ptr<tessel::gui::Label> tellLabel;
    std::vector<std::shared_ptr<tessel::gui::Label>> memberLabels;
    std::vector<std::string> shownMembers;
    std::shared_ptr<tessel::gui::Button> pickButton;
    std::shared_ptr<tessel::gui::Button> backButton;
};
} // namespace Grimvale
