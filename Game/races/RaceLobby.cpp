/*
 * Builds the waiting screen for a machine that joined a race, and drives the shared race session
 * from it every frame. An engine update callback services theRace, refreshes the status line and
 * the member list, and holds the frame. Once the session hands over a start, the level is loaded
 * and its game scene replaces this one. A level that cannot be loaded makes this machine leave the
 * race instead, through theRaceStarter when one is set.
 */
#include "races/RaceLobby.h"

#include "menus/MenuLayer.h"
#include "online/RaceSession.h"
#include "races/RaceStarter.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"

namespace Grimvale
{
namespace
{
// Member lines run downward from y 120 in steps of 50: 120, 70, 20 and so on.
constexpr float MEMBER_TOP = 120.0F;
constexpr float MEMBER_SPACING = 50.0F;
} // namespace

std::shared_ptr<RaceLobby> RaceLobby::create()
{
    auto lobby = std::make_shared<RaceLobby>();
    if (!lobby->init())
        return nullptr;
    return lobby;
}

RaceLobby::~RaceLobby()
{
    tessel::theEngine().removeUpdateCallback(updateCallback);
}

bool RaceLobby::init()
{
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    // The last race's steps are over here: the next race starts its own.
    if (theRace)
        theRace->endRaceSteps();
    layer = addTitledMenuLayer(*this, "Online race");
    statusLabel = makeMenuLine(getStatus(), 190.0F, MENU_TEXT_COLOR, 0.8F);
    if (statusLabel)
        layer->addChild(statusLabel);
    if (const auto hint = makeMenuLine("Escape leaves the race", -300.0F, MENU_TEXT_COLOR, 0.6F))
        layer->addChild(hint);

    listen();
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float) { update(); };
    tessel::theEngine().addUpdateCallback(updateCallback);
    return true;
}

std::string RaceLobby::getStatus() const
{
    // Checked in order: no race, an ending, no members yet, then waiting.
    if (!theRace)
        return "Not in a race";
    if (theRace->getEnding() != RaceSession::Ending::NONE)
        return theRace->getEndingMessage();
    if (theRace->getMembers().empty())
        return "Joining the race...";
    return "Waiting for the host to pick a level";
}

void RaceLobby::update()
{
    // Holds a reference so the lobby stays alive while setScene below may drop the scene manager's
    // last one.
    const auto self = shared_from_this();
    if (!theRace)
        return;
    theRace->service();
    // The label is set only when its text changes.
    if (statusLabel && statusLabel->getText() != getStatus())
        statusLabel->setText(getStatus());
    showMembers();
    // Scripted runs count only the frames the race moves in: waiting here is not one of them.
    tessel::theEngine().holdFrame();
    const auto start = theRace->takeStart();
    if (!start)
        return;
    auto game = std::make_shared<Game>(start->levelId, start->fileName, start->mode);
    const auto scene = GameScene::create(game);
    // A scene that could not be made is treated the same as one without a level.
    if (!scene || !scene->hasLevel())
    {
        // Racing without the level would hold up everyone: this machine leaves instead.
        tessel::log("The race's level %s could not be loaded here; leaving the race",
                    start->fileName.c_str());
        // Going through theRaceStarter lets the director record the missing level and report that
        // reason; without a starter the session is simply left.
        if (theRaceStarter)
            theRaceStarter->leaveWithoutLevel();
        else
            theRace->leave();
        return;
    }
    tessel::theEngine().getSceneManager()->setScene(scene);
}

void RaceLobby::showMembers()
{
    std::string names;
    for (const auto& [machine, member] : theRace->getMembers())
        names += member.name + "\n";
    // The joined names serve as a key, so the labels are rebuilt only when the member list
    // changes.
    if (names == shownMembers)
        return;
    shownMembers = names;
    for (const auto& label : memberLabels)
        label->removeFromParent();
    memberLabels.clear();
    float y = MEMBER_TOP;
    for (const auto& [machine, member] : theRace->getMembers())
    {
        // Machine 0 is marked as the host and this machine's own number as "you".
        const std::string line = member.name + (machine == 0 ? " (host)" : "") +
                                 (machine == theRace->getLocalMachine() ? " (you)" : "");
        if (auto label = makeMenuLine(line, y, MENU_TEXT_COLOR, 0.7F))
        {
            layer->addChild(label);
            memberLabels.push_back(label);
        }
        // y steps down even when a label could not be made, so later lines keep their places.
        y -= MEMBER_SPACING;
    }
}

// Only leaves the session; the lobby sets no scene itself, so the next screen comes from how the
// ending is followed.
void RaceLobby::goBack()
{
    if (theRace)
        theRace->leave();
}
} // namespace Grimvale
