#pragma once

#include "tessel/events/EventHandler.h"
#include "tessel/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Button;
}

namespace Grimvale
{
// The first screen: Play (to the level menu), Settings, Fullscreen and Exit; the digit keys and the pad's
// A button start a level at once.
class MainMenu : public tessel::scene::Scene
{
public:
    ~MainMenu() override;

    bool init();

    const std::shared_ptr<tessel::gui::Button>& getPlayButton() const { return playButton; }
    const std::shared_ptr<tessel::gui::Button>& getFullscreenButton() const { return fullscreenButton; }
    const std::shared_ptr<tessel::gui::Button>& getExitButton() const { return exitButton; }
    const std::shared_ptr<tessel::gui::Button>& getSettingsButton() const { return settingsButton; }

    static std::shared_ptr<MainMenu> create();
    // The pictures the menu shows, for loading ahead.
    static std::vector<std::string> getPictures();

private:
    bool handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event);
    bool handleUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender);

    std::shared_ptr<tessel::EventHandler> eventHandler;
    std::shared_ptr<tessel::gui::Button> playButton;
    std::shared_ptr<tessel::gui::Button> fullscreenButton;
    std::shared_ptr<tessel::gui::Button> exitButton;
    std::shared_ptr<tessel::gui::Button> settingsButton;
};
} // namespace Grimvale
