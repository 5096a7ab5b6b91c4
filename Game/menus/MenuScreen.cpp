/*
 * Base behaviour of the menu screens: one event handler made by listen sends key and pad presses
 * through the back-press test, pointer and touch events to the screen's own handlers, and clicks
 * to activate, which the focus also calls. Each path holds the screen through hold before calling
 * a virtual, so a screen that replaces itself as the current scene lives until that call returns.
 */
#include "menus/MenuScreen.h"

#include "menus/MenuLayer.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/SceneManager.h"

namespace Grimvale
{
MenuScreen::~MenuScreen()
{
    // Nothing is registered before listen, and a dispatcher that is already gone is left alone.
    if (eventHandler)
        if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
            dispatcher->removeEventHandler(eventHandler);
}

void MenuScreen::show(const std::shared_ptr<tessel::scene::Scene>& scene)
{
    tessel::theEngine().getSceneManager()->setScene(scene);
}

std::string MenuScreen::getFocusedCaption() const
{
    // No focus, a focus over rows (no focused button), or a button without a label each give an
    // empty caption.
    const auto button = focus ? focus->getFocused() : nullptr;
    const auto label = button ? button->getLabel() : nullptr;
    return label ? label->getText() : "";
}

void MenuScreen::writeFocusReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("focus");
    writer.String(getFocusedCaption().c_str());
    writer.EndObject();
}

void MenuScreen::activate(const std::shared_ptr<tessel::gui::Button>& /*button*/) {}

void MenuScreen::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& /*event*/) {}

void MenuScreen::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& /*event*/) {}

void MenuScreen::handleMouse(const std::shared_ptr<tessel::MouseEvent>& /*event*/) {}

void MenuScreen::handleTouch(const std::shared_ptr<tessel::TouchEvent>& /*event*/) {}

bool MenuScreen::addFocus(const std::vector<std::shared_ptr<tessel::gui::Button>>& buttons,
                          const std::shared_ptr<tessel::scene::NodeContainer>& glowParent,
                          MenuFocus::Activation activation)
{
    // The callback keeps only this; hold inside it makes a strong reference for the length of
    // activate.
    focus = MenuFocus::create(buttons, glowParent, std::move(activation),
                              [this](const std::shared_ptr<tessel::gui::Button>& button)
                              {
                                  const auto self = hold();
                                  activate(button);
                              });
    // The focus's buttons take clicks too, and are added even when the focus could not be made.
    addClickable(buttons);
    return focus != nullptr;
}

bool MenuScreen::addRowFocus(const std::vector<MenuFocus::Row>& rows, MenuFocus::RowLook look,
                             MenuFocus::Activation activation, MenuFocus::RowCallback onActivate)
{
    focus = MenuFocus::createOverRows(rows, std::move(look), std::move(activation),
                                      [this, onActivate = std::move(onActivate)](std::size_t row)
                                      {
                                          const auto self = hold();
                                          if (onActivate)
                                              onActivate(row);
                                      });
    return focus != nullptr;
}

void MenuScreen::addClickable(const std::vector<std::shared_ptr<tessel::gui::Button>>& buttons)
{
    for (const auto& button : buttons)
        if (button)
            clickable.push_back(button);
}

void MenuScreen::listen()
{
    eventHandler = std::make_shared<tessel::EventHandler>();
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    {
        onKey(event);
        return true;
    };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    {
        onGamepad(event);
        return true;
    };
    eventHandler->mouseHandler = [this](const auto& event, const tessel::Sender&)
    {
        const auto self = hold();
        handleMouse(event);
        return true;
    };
    eventHandler->touchHandler = [this](const auto& event, const tessel::Sender&)
    {
        const auto self = hold();
        handleTouch(event);
        return true;
    };
    eventHandler->uiHandler = [this](const auto& event, const tessel::Sender& sender)
    {
        onUI(event, sender);
        return true;
    };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);
}

std::shared_ptr<MenuScreen> MenuScreen::hold()
{
    // Empty when no shared pointer owns the screen; the callbacks then run without holding it.
    return std::static_pointer_cast<MenuScreen>(weak_from_this().lock());
}

void MenuScreen::onKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    const auto self = hold();
    // The back press is tested first, so handleKey never sees an Escape press, though its release
    // still reaches handleKey.
    if (isBackPress(*event))
        goBack();
    else
        handleKey(event);
}

void MenuScreen::onGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    const auto self = hold();
    if (isBackPress(*event))
        goBack();
    else
        handleGamepad(event);
}

void MenuScreen::onUI(const std::shared_ptr<tessel::UIEvent>& event, const tessel::Sender& sender)
{
    // Other UI events are dropped before the screen is held.
    if (event->type != tessel::NODE_CLICKED)
        return;
    const auto self = hold();
    // The first button whose address is the sender wins and the loop stops, so a button listed
    // twice in clickable (by addFocus and by the screen's own addClickable) activates once.
    for (const auto& button : clickable)
        if (isSender(sender, button))
        {
            activate(button);
            return;
        }
}
} // namespace Grimvale
