/*
 * Runs the host's screen over the shared race session: init hosts a race unless this machine
 * already hosts an open one, then shows the address line or why hosting failed, the buttons and
 * who is in. An update callback registered in init refreshes the member list each frame and holds
 * scripted frames while nobody has joined. The level menu's Back returns here while the race is
 * open, so the same race carries over; Back here leaves it.
 */
#include "menus/HostMenu.h"

#include "menus/LevelMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "menus/OnlineMenu.h"
#include "online/NetLink.h"
#include "online/Protocol.h"
#include "online/RaceSession.h"
#include "races/RaceStarter.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"

namespace Grimvale
{
namespace
{
const tessel::Color FAILURE_COLOR(255, 110, 90, 255);
constexpr float TELL_Y = 190.0F;
constexpr float MEMBER_TOP = 110.0F;
constexpr float MEMBER_SPACING = 45.0F;
constexpr float TEXT_SCALE = 0.7F;
constexpr std::size_t MOST_ADDRESSES = 2;

// True only while a race exists, this machine hosts it and it has not ended; LevelMenu::goBack
// tests the same three conditions to decide whether to come back here.
bool hostsRace()
{
    return theRace && theRace->isHost() && theRace->getEnding() == RaceSession::Ending::NONE;
}

std::string tellLine()
{
    // Two at most keep the line on the screen; the first is the likeliest.
    std::string addresses;
    const auto all = NetLink::localAddresses();
    // With addresses A, B and C this builds "A or B", so the line reads "Tell your friends: A or B
    // port " followed by the race's port.
    for (std::size_t i = 0; i < all.size() && i < MOST_ADDRESSES; ++i)
        addresses += (addresses.empty() ? "" : " or ") + all[i];
    return "Tell your friends: " + addresses + " port " + std::to_string(theRace->getPort());
}

// Who is in, the host first, as the lobby shows them.
std::vector<std::string> memberLines()
{
    std::vector<std::string> lines;
    if (!theRace)
        return lines;
    // Each member is labelled by name, and the one on this machine gets " (you)" so the host can
    // tell which line is its own.
    for (const auto& [machine, member] : theRace->getMembers())
        lines.push_back(member.name + (machine == theRace->getLocalMachine() ? " (you)" : ""));
    return lines;
}
} // namespace

// Returns null when init fails, which happens only when the focus cannot be added.
std::shared_ptr<HostMenu> HostMenu::create()
{
    auto menu = std::make_shared<HostMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

// The update lambda captures this, so the callback must leave the engine before the screen is
// gone.
HostMenu::~HostMenu()
{
    tessel::theEngine().removeUpdateCallback(updateCallback);
}

bool HostMenu::init()
{
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    // Back from the level menu, the race this machine hosts goes on: its friends stay in.
    if (!hostsRace() && theRaceStarter)
        theRaceStarter->hostRace(DEFAULT_PORT);
    layer = addTitledMenuLayer(*this, "Host a race");

    // Read again after the attempt above, so the screen shows the state the attempt left; a failed
    // host shows the starter's reason in red, or the fixed line when there is no starter or no
    // reason.
    const bool hosting = hostsRace();
    if (hosting)
        tellLabel = makeMenuLine(tellLine(), TELL_Y, MENU_TEXT_COLOR, TEXT_SCALE);
    else
        tellLabel = makeMenuLine(theRaceStarter && !theRaceStarter->getFailure().empty()
                                     ? "Could not host: " + theRaceStarter->getFailure()
                                     : "Online races are not in this build",
                                 TELL_Y, FAILURE_COLOR, TEXT_SCALE);
    if (tellLabel)
        layer->addChild(tellLabel);

    const auto menu = std::make_shared<tessel::gui::Menu>();
    std::vector<std::shared_ptr<tessel::gui::Button>> buttons;
    // Without a hosted race there is nothing to pick, so Back is the only button and takes the
    // focus.
    if (hosting)
    {
        pickButton =
            makeMenuButton("Pick a level", tessel::Vector2(0.0F, 130.0F - DESIGN_SIZE.height / 2.0F));
        menu->addChild(pickButton);
        buttons.push_back(pickButton);
    }
    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    menu->addChild(backButton);
    buttons.push_back(backButton);
    // The focus glow goes in first, to be drawn behind the buttons.
    if (!addFocus(
            buttons, layer,
            {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::START, tessel::GamepadButton::BUTTON_A}}))
        return false;
    getFocus().focus(buttons.front());
    layer->addChild(menu);
    showMembers();
    listen();
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float) { update(); };
    tessel::theEngine().addUpdateCallback(updateCallback);
    return true;
}

std::vector<std::string> HostMenu::getLines() const
{
    std::vector<std::string> lines;
    if (tellLabel)
        lines.push_back(tellLabel->getText());
    for (const auto& label : memberLabels)
        lines.push_back(label->getText());
    return lines;
}

void HostMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("focus");
    writer.String(getFocusedCaption().c_str());
    writer.Key("lines");
    writer.StartArray();
    for (const auto& line : getLines())
        writer.String(line.c_str());
    writer.EndArray();
    writer.EndObject();
}

void HostMenu::update()
{
    // The race's own servicing is the application's; this screen only follows who is in.
    showMembers();
    // Scripted runs count only the frames that move the game: a host alone is waiting for its
    // friends, as a joiner waits in the lobby for the host.
    if (hostsRace() && theRace->getJoinedCount() == 0)
        tessel::theEngine().holdFrame();
}

void HostMenu::showMembers()
{
    const auto lines = hostsRace() ? memberLines() : std::vector<std::string>();
    // Comparing with the last list keeps the labels from being rebuilt every frame; they change
    // only when someone joins or leaves, or hosting stops, which empties the list and clears them.
    if (lines == shownMembers)
        return;
    shownMembers = lines;
    for (const auto& label : memberLabels)
        label->removeFromParent();
    memberLabels.clear();
    // Lines go down from MEMBER_TOP: three members sit at 110, 65 and 20.
    float y = MEMBER_TOP;
    for (const auto& line : lines)
    {
        // A line whose label cannot be made is skipped but still takes its slot, so the lines
        // below keep their places.
        if (auto label = makeMenuLine(line, y, MENU_TEXT_COLOR, TEXT_SCALE))
        {
            layer->addChild(label);
            memberLabels.push_back(label);
        }
        y -= MEMBER_SPACING;
    }
}

void HostMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    if (button == pickButton)
        show(LevelMenu::create());
    else if (button == backButton)
        goBack();
}

void HostMenu::goBack()
{
    // Unlike LevelMenu's Back, this one leaves the race, so it is the way out of hosting.
    if (theRaceStarter)
        theRaceStarter->leaveRace();
    show(OnlineMenu::create());
}
} // namespace Grimvale
