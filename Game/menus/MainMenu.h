#pragma once

#include "menus/MenuScreen.h"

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
// The first screen: Play (to the level menu), Settings, Fullscreen and Exit, and Online (to the
// online races) in a build that has them; the digit keys and the pad's A button start a level at
// once. The focus starts on Play; Enter and the pad's START activate the focused button, as Space
// and A already start the first level. Worlds sits between Online and Settings, up from Play, and
// My levels (the player's own levels) above it; a click or a tap opens either.
class MainMenu : public MenuScreen
{
public:
    bool init();

    const std::shared_ptr<tessel::gui::Button>& getPlayButton() const { return playButton; }
    const std::shared_ptr<tessel::gui::Button>& getFullscreenButton() const { return fullscreenButton; }
    const std::shared_ptr<tessel::gui::Button>& getExitButton() const { return exitButton; }
    const std::shared_ptr<tessel::gui::Button>& getSettingsButton() const { return settingsButton; }
    // Empty in a build without online races.
    const std::shared_ptr<tessel::gui::Button>& getOnlineButton() const { return onlineButton; }
    const std::shared_ptr<tessel::gui::Button>& getMyLevelsButton() const { return myLevelsButton; }
    const std::shared_ptr<tessel::gui::Button>& getWorldsButton() const { return worldsButton; }
    // The lines about the player's files shown on this visit (see Notices).
    const std::vector<std::shared_ptr<tessel::gui::Label>>& getNoticeLines() const { return noticeLines; }
    const char* getSceneName() const override { return "MainMenu"; }
    // The focused button's caption.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    static std::shared_ptr<MainMenu> create();
    // The pictures the menu shows, for loading ahead.
    static std::vector<std::string> getPictures();

private:
    void handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event) override;
    void handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event) override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;
    void handleTouch(const std::shared_ptr<tessel::TouchEvent>& event) override;

    std::shared_ptr<tessel::gui::Button> playButton;
    std::shared_ptr<tessel::gui::Button> fullscreenButton;
    std::shared_ptr<tessel::gui::Button> exitButton;
    std::shared_ptr<tessel::gui::Button> settingsButton;
    std::shared_ptr<tessel::gui::Button> onlineButton;
    std::shared_ptr<tessel::gui::Button> myLevelsButton;
    std::shared_ptr<tessel::gui::Button> worldsButton;
    std::vector<std::shared_ptr<tessel::gui::Label>> noticeLines;
};
} // namespace Grimvale
