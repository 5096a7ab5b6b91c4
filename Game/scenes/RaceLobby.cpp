/*
 * The online race's waiting screen, which shows the race's state and its members. An update
 * callback polls the race session each frame and moves to a game scene once the session hands over
 * a start. The keyboard and pad handlers report every event as handled; Escape, B or Back leave
 * the race. The destructor removes the handler and the callback that init registered.
 */
#include "scenes/RaceLobby.h"

#include "online/RaceSession.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenu.h"
#include "scenes/MenuLayer.h"
#include "scenes/MenuLife.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/scene/Sprite.h"

namespace Grimvale
{
namespace
{
const tessel::Color TITLE_COLOR(161, 35, 14, 255);
const tessel::Color TEXT_COLOR(253, 177, 70, 255);
const char* const CAPTION_FONT = "AmericanPatriot.fnt";
const char* const BACKGROUND = "level_menu.png";
constexpr float MEMBER_TOP = 120.0F;
constexpr float MEMBER_SPACING = 50.0F;
} // namespace

std::shared_ptr<RaceLobby> RaceLobby::create()
{
    // make_shared puts the lobby under a shared_ptr before init runs, which shared_from_this in
    // update needs; a failed init gives the caller null.
    auto lobby = std::make_shared<RaceLobby>();
    if (!lobby->init())
        return nullptr;
    return lobby;
}

RaceLobby::~RaceLobby()
{
    auto& engine = tessel::theEngine();
    // The dispatcher is checked first, so without one only the handler's removal is skipped.
    if (engine.getEventDispatcher())
        engine.getEventDispatcher()->removeEventHandler(eventHandler);
    engine.removeUpdateCallback(updateCallback);
}

bool RaceLobby::init()
{
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    // The last race's steps are over here: the next race starts its own.
    if (theRace)
        theRace->endRaceSteps();
    const auto layer = addMenuLayer(*this);
    if (const auto background = tessel::scene::Sprite::createFromFile(BACKGROUND))
        layer->addChild(background);
    MenuLife::addToLevelMenu(layer);
    if (const auto title = tessel::gui::Label::create(CAPTION_FONT, "Online race"))
    {
        title->setColor(TITLE_COLOR);
        title->setPosition(tessel::Vector2(0.0F, 280.0F));
        title->setScale(tessel::Vector2(1.5F, 1.5F));
        layer->addChild(title);
    }
    // The status label is kept so update can change its text as the race moves on.
    statusLabel = tessel::gui::Label::create(CAPTION_FONT, getStatus());
    if (statusLabel)
    {
        statusLabel->setColor(TEXT_COLOR);
        statusLabel->setPosition(tessel::Vector2(0.0F, 190.0F));
        statusLabel->setScale(tessel::Vector2(0.8F, 0.8F));
        layer->addChild(statusLabel);
    }
    if (const auto hint = tessel::gui::Label::create(CAPTION_FONT, "Escape leaves the race"))
    {
        hint->setColor(TEXT_COLOR);
        hint->setPosition(tessel::Vector2(0.0F, -300.0F));
        hint->setScale(tessel::Vector2(0.6F, 0.6F));
        layer->addChild(hint);
    }

    eventHandler = std::make_shared<tessel::EventHandler>();
    // The handlers capture this raw; the destructor removes both registrations.
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return handleKey(*event); };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return handleGamepad(*event); };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float) { update(); };
    tessel::theEngine().addUpdateCallback(updateCallback);
    return true;
}

std::string RaceLobby::getStatus() const
{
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
    // The owning reference held here keeps the lobby alive for the rest of the call, even when
    // setScene below replaces it as the current scene.
    const auto self = shared_from_this();
    if (!theRace)
        return;
    theRace->service();
    // The text is set only when the status differs, so an unchanged label is left alone each
    // frame.
    if (statusLabel && statusLabel->getText() != getStatus())
        statusLabel->setText(getStatus());
    showMembers();
    // Scripted runs count only the frames the race moves in: waiting here is not one of them.
    tessel::theEngine().holdFrame();
    // Until the session offers a start, the lobby only refreshes its texts.
    const auto start = theRace->takeStart();
    if (!start)
        return;
    // The game takes the level id, file name and mode from the start, so the race plays in the
    // mode the session gives rather than the menu mode.
    auto game = std::make_shared<Game>(start->levelId, start->fileName, start->mode);
    const auto scene = GameScene::create(game);
    if (!scene || !scene->hasLevel())
    {
        // Racing without the level would hold up everyone: this machine leaves instead.
        tessel::log("The race's level %s could not be loaded here; leaving the race",
                    start->fileName.c_str());
        theRace->leave();
        return;
    }
    tessel::theEngine().getSceneManager()->setScene(scene);
}

void RaceLobby::showMembers()
{
    std::string names;
    // The names joined one per line serve as a fingerprint of the member list; the labels are
    // rebuilt only when it differs, as when a member joins or leaves.
    for (const auto& [machine, member] : theRace->getMembers())
        names += member.name + "\n";
    if (names == shownMembers)
        return;
    shownMembers = names;
    // The first layer is the one init made; without it the labels are still made and kept, but not
    // shown.
    const auto layer = getLayers().empty() ? nullptr : getLayers().front();
    for (const auto& label : memberLabels)
        label->removeFromParent();
    memberLabels.clear();
    float y = MEMBER_TOP;
    for (const auto& [machine, member] : theRace->getMembers())
    {
        // Machine 0 is marked as the host and the local machine as you, so the host on its own
        // machine reads "name (host) (you)".
        const std::string line = member.name + (machine == 0 ? " (host)" : "") +
                                 (machine == theRace->getLocalMachine() ? " (you)" : "");
        if (auto label = tessel::gui::Label::create(CAPTION_FONT, line))
        {
            label->setColor(TEXT_COLOR);
            label->setPosition(tessel::Vector2(0.0F, y));
            label->setScale(tessel::Vector2(0.7F, 0.7F));
            if (layer)
                layer->addChild(label);
            memberLabels.push_back(label);
        }
        // y steps down even when a label fails, so each member keeps its slot: the third sits at
        // 120 - 2 * 50 = 20.
        y -= MEMBER_SPACING;
    }
}

bool RaceLobby::handleKey(const tessel::KeyboardEvent& event)
{
    if (event.type == tessel::KEY_PRESSED && event.key == tessel::KeyboardKey::ESCAPE)
        leave();
    // Every keyboard event is reported as handled, not only Escape.
    return true;
}

bool RaceLobby::handleGamepad(const tessel::GamepadEvent& event)
{
    if (event.type == tessel::GAMEPAD_BUTTON && event.pressed &&
        (event.button == tessel::GamepadButton::BUTTON_B || event.button == tessel::GamepadButton::BACK))
        leave();
    return true;
}

void RaceLobby::leave()
{
    // Without a race, leaving does nothing.
    if (theRace)
        theRace->leave();
}
} // namespace Grimvale
