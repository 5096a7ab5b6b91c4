/*
 * Runs the join screen: an AddressField holds the typed text and its cursor, each key or pad
 * handler edits it, then showField redraws the field label from it. Joining asks the race starter
 * and either opens the lobby or writes the starter's reason under the field and stays; create
 * takes such a reason so the screen can open with it already shown.
 */
#include "menus/JoinMenu.h"

#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "menus/OnlineMenu.h"
#include "races/RaceLobby.h"
#include "races/RaceStarter.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"

namespace Grimvale
{
namespace
{
const tessel::Color FIELD_COLOR(255, 236, 179, 255);
const tessel::Color FAILURE_COLOR(255, 110, 90, 255);
} // namespace

// The field's starting text when this run has joined no host yet.
const char* const JoinMenu::FIRST_ADDRESS = "127.0.0.1";

std::shared_ptr<JoinMenu> JoinMenu::create(const std::string& reason)
{
    auto menu = std::make_shared<JoinMenu>();
    if (!menu->init(reason))
        return nullptr;
    return menu;
}

bool JoinMenu::init(const std::string& reason)
{
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addTitledMenuLayer(*this, "Join a race");
    // A player who comes back mostly joins the same host again.
    const std::string last = theRaceStarter ? theRaceStarter->getJoinedAddress() : "";
    field.setText(last.empty() ? FIRST_ADDRESS : last);

    if (const auto prompt = makeMenuLine("The host's address:", 170.0F, MENU_TEXT_COLOR, 0.8F))
        layer->addChild(prompt);
    // The field label is the only line init cannot do without: showField and writeMenuReport use
    // it without checking.
    fieldLabel = makeMenuLine("", 90.0F, FIELD_COLOR, 1.0F);
    if (!fieldLabel)
        return false;
    layer->addChild(fieldLabel);
    // The reason line may be missing; showReason and getReason check it, so a missing label only
    // hides the reasons.
    reasonLabel = makeMenuLine("", 10.0F, FAILURE_COLOR, 0.6F);
    if (reasonLabel)
        layer->addChild(reasonLabel);
    for (const auto& [text, y] :
         {std::pair<const char*, float>{"Type it, or spell it with up, down, left and right", -80.0F},
          {"Enter or A joins, Escape or B goes back", -120.0F}})
        if (const auto hint = makeMenuLine(text, y, MENU_TEXT_COLOR, 0.55F))
            layer->addChild(hint);

    // For the pointer; the keys and the pad have their own ways.
    joinButton = makeMenuButton("Join", tessel::Vector2(-120.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    backButton = makeMenuButton("Back", tessel::Vector2(120.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    const auto menu = std::make_shared<tessel::gui::Menu>();
    menu->addChild(joinButton);
    menu->addChild(backButton);
    layer->addChild(menu);
    addClickable({joinButton, backButton});
    // Both lines get their text only once their labels exist.
    showField();
    showReason(reason);
    listen();
    return true;
}

std::string JoinMenu::getReason() const
{
    return reasonLabel ? reasonLabel->getText() : "";
}

// Writes the raw address and the cursor index, then the shown lines: the field with its cursor
// drawn, and the reason only when one is shown.
void JoinMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("address");
    writer.String(field.getText().c_str());
    writer.Key("cursor");
    writer.Uint(static_cast<unsigned>(field.getCursor()));
    writer.Key("lines");
    writer.StartArray();
    writer.String(fieldLabel->getText().c_str());
    if (!getReason().empty())
        writer.String(getReason().c_str());
    writer.EndArray();
    writer.EndObject();
}

void JoinMenu::showField()
{
    fieldLabel->setText(field.withCursor());
}

void JoinMenu::showReason(const std::string& reason)
{
    if (reasonLabel)
        reasonLabel->setText(reason);
}

void JoinMenu::handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event)
{
    // Repeats count too, so holding Backspace, an arrow or a character key keeps editing; Enter
    // joins only on the first press, so holding it cannot start a second join.
    if (event->type != tessel::KEY_PRESSED && event->type != tessel::KEY_REPEATED)
        return;
    const bool pressed = event->type == tessel::KEY_PRESSED;
    switch (event->key)
    {
    case tessel::KeyboardKey::ESCAPE:
        // Held down: the press itself went back.
        return;
    case tessel::KeyboardKey::RETURN:
        // Alt+Enter belongs to the window (full screen).
        if (pressed && !(event->modifiers & tessel::ALT_DOWN))
            join();
        return;
    case tessel::KeyboardKey::BACKSPACE:
        field.erase();
        break;
    case tessel::KeyboardKey::LEFT:
        field.moveLeft();
        break;
    case tessel::KeyboardKey::RIGHT:
        field.moveRight();
        break;
    case tessel::KeyboardKey::UP:
        field.turn(1);
        break;
    case tessel::KeyboardKey::DOWN:
        field.turn(-1);
        break;
    default:
        // Keys with no character in the field's set leave the text as it was; the label is still
        // redrawn.
        if (const auto character = AddressField::characterOf(event->key))
            field.type(*character);
        break;
    }
    showField();
}

void JoinMenu::handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event)
{
    // Only button presses count; releases and other pad events leave the field alone.
    if (event->type != tessel::GAMEPAD_BUTTON || !event->pressed)
        return;
    using tessel::GamepadButton;
    if (event->button == GamepadButton::BUTTON_A || event->button == GamepadButton::START)
    {
        join();
        return;
    }
    // The stick steers as the d-pad does, as in every menu.
    const auto direction = MenuFocus::directionOf(event->button);
    // Buttons that are neither a join button nor a direction return here without a redraw.
    if (!direction)
        return;
    switch (*direction)
    {
    case MenuFocus::Direction::UP:
        field.turn(1);
        break;
    case MenuFocus::Direction::DOWN:
        field.turn(-1);
        break;
    case MenuFocus::Direction::LEFT:
        field.moveLeft();
        break;
    case MenuFocus::Direction::RIGHT:
        field.moveRight();
        break;
    }
    showField();
}

void JoinMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    if (button == joinButton)
        join();
    else if (button == backButton)
        goBack();
}

// The text goes to the starter as typed, port included when the player wrote one. Without a
// starter that can race, the same line the host screen uses is shown instead. A failed join keeps
// the typed address in the field for another try.
void JoinMenu::join()
{
    const std::string text = field.getText();
    if (!theRaceStarter || !theRaceStarter->canRace())
    {
        showReason("Online races are not in this build");
        return;
    }
    if (!theRaceStarter->joinRace(text))
    {
        showReason(theRaceStarter->getFailure());
        return;
    }
    show(RaceLobby::create());
}

// Only changes screen; a join that succeeded has already moved on to the lobby.
void JoinMenu::goBack()
{
    show(OnlineMenu::create());
}
} // namespace Grimvale
