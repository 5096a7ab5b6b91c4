#pragma once

#include "menus/MenuFocus.h"
#include "scenes/ReportedScene.h"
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
// What every menu screen shares: one event handler for the screen's whole life, the back press
// (Escape, a pad's B or BACK) that leads to the screen before, the focus over its buttons (or
// rows), its buttons' clicks, the pointer and touch events a screen reads itself, and its name
// and part in the run report. A screen builds itself,
// names its buttons and its focus, then listens; it answers through the virtual calls below, each
// of which does nothing unless the screen says otherwise. Each callback holds the screen for its
// whole length, so a screen may replace itself from any of them.
class MenuScreen : public tessel::scene::Scene, public ReportedScene
{
public:
    ~MenuScreen() override;

    // Only on a screen with a focus.
    MenuFocus& getFocus() const { return *focus; }
    bool hasFocus() const { return focus != nullptr; }
    // The focused button's caption; empty without one.
    std::string getFocusedCaption() const;

    // Makes a scene the current one.
    static void show(const std::shared_ptr<tessel::scene::Scene>& scene);

protected:
    // The back press; the default stays (the main menu has nowhere to go back to).
    virtual void goBack() {}
    // A button clicked, or the focused one activated by one of the focus's inputs.
    virtual void activate(const std::shared_ptr<tessel::gui::Button>& button);
    // Every key and pad press but the back press, after the focus has seen it.
    virtual void handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event);
    virtual void handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event);
    // Pointer and touch events, after the focus has seen them (buttons' clicks come to activate).
    virtual void handleMouse(const std::shared_ptr<tessel::MouseEvent>& event);
    virtual void handleTouch(const std::shared_ptr<tessel::TouchEvent>& event);

    // The focus over `buttons`, its glow in `glowParent` (the buttons' parent goes in after it);
    // `activation` activates the focused one. False when it cannot be made.
    bool addFocus(const std::vector<std::shared_ptr<tessel::gui::Button>>& buttons,
                  const std::shared_ptr<tessel::scene::NodeContainer>& glowParent,
                  MenuFocus::Activation activation);
    // The focus over rows, shown by `look`; `activation` calls `onActivate` with the focused row.
    bool addRowFocus(const std::vector<MenuFocus::Row>& rows, MenuFocus::RowLook look,
                     MenuFocus::Activation activation, MenuFocus::RowCallback onActivate);
    // Buttons whose clicks activate them (the focus's buttons are not added on their own).
    void addClickable(const std::vector<std::shared_ptr<tessel::gui::Button>>& buttons);
    // Starts taking input: once the screen is built, after its focus.
    void listen();
    // A report part of the focused button's caption alone: {"focus": "Play"}.
    void writeFocusReport(tessel::ReportWriter& writer) const;

private:
    std::shared_ptr<MenuScreen> hold();
    void onKey(const std::shared_ptr<tessel::KeyboardEvent>& event);
    void onGamepad(const std::shared_ptr<tessel::GamepadEvent>& event);
    void onUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender);

    std::shared_ptr<tessel::EventHandler> eventHandler;
    std::unique_ptr<MenuFocus> focus;
    std::vector<std::shared_ptr<tessel::gui::Button>> clickable;
};
} // namespace Grimvale
