#include "races/RaceStepper.h"

#include "controllers/GamepadController.h"
#include "controllers/RaceController.h"
#include "entities/Player.h"
#include "online/RaceSession.h"
#include "physics/Body.h"
#include "physics/Physics.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Label.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/input/Gamepad.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"

#include <cstdio>
#include <cstring>

namespace Grimvale
{
namespace
{
// Ahead of the scene's and the runners' handlers: in a race every press is the race's.
constexpr int32_t CAPTURE_PRIORITY = -100;
constexpr int32_t BUTTONS_PER_PAD = static_cast<int32_t>(tessel::GamepadButton::COUNT);
constexpr int32_t MOST_PADS = 8;
constexpr int32_t MOST_TOUCHES = 1024;
// How long a line about the race stays on screen.
constexpr uint32_t NOTICE_FRAMES = 240;
constexpr float STATUS_Y = 340.0F;
constexpr float STATUS_SCALE = 0.6F;

class StateHasher
{
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i)
        {
            hash ^= bytes[i];
            hash *= 1099511628211ULL;
        }
    }
    template <typename Value> void add(Value value) { add(&value, sizeof(value)); }
    uint64_t get() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ULL;
};

uint32_t bitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

ActionKind kindOf(bool pressed)
{
    return pressed ? ActionKind::PRESS : ActionKind::RELEASE;
}

} // namespace

RaceStepper::RaceStepper(GameScene& owner, RaceSession& session) : scene(owner), race(session)
{
    eventHandler = std::make_shared<tessel::EventHandler>(CAPTURE_PRIORITY);
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return handleKey(*event); };
    eventHandler->mouseHandler = [this](const auto& event, const tessel::Sender&)
    { return handleMouse(*event); };
    eventHandler->touchHandler = [this](const auto& event, const tessel::Sender&)
    { return handleTouch(*event); };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return handleGamepad(*event); };
    if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
        dispatcher->addEventHandler(eventHandler);

    statusLabel = tessel::gui::Label::create("font.fnt", "", tessel::Vector2(0.5F, 0.5F));
    if (statusLabel && scene.getUILayer())
    {
        statusLabel->setPosition(tessel::Vector2(0.0F, STATUS_Y));
        statusLabel->setScale(tessel::Vector2(STATUS_SCALE, STATUS_SCALE));
        statusLabel->setVisible(false);
        scene.getUILayer()->addChild(statusLabel);
    }
}

RaceStepper::~RaceStepper()
{
    if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
        dispatcher->removeEventHandler(eventHandler);
}

bool RaceStepper::capture(const Action& action)
{
    race.queueLocal(action);
    return false;
}

bool RaceStepper::handleKey(const tessel::KeyboardEvent& event)
{
    const auto code = static_cast<int32_t>(event.key);
    // A joiner's Escape leaves the race; the host's takes every machine back, at its step.
    if (event.key == tessel::KeyboardKey::ESCAPE && !race.isHost())
    {
        if (event.type == tessel::KEY_PRESSED)
            race.leave();
        return false;
    }
    if (event.type == tessel::KEY_PRESSED)
        return capture(Action{InputFamily::KEY, ActionKind::PRESS, code});
    if (event.type == tessel::KEY_REPEATED)
        return capture(Action{InputFamily::KEY, ActionKind::REPEAT, code});
    if (event.type == tessel::KEY_RELEASED)
        return capture(Action{InputFamily::KEY, ActionKind::RELEASE, code});
    return false;
}

bool RaceStepper::handleMouse(const tessel::MouseEvent& event)
{
    if (event.type != tessel::MOUSE_PRESSED && event.type != tessel::MOUSE_RELEASED)
        return true; // moves and the wheel are nobody's button
    return capture(Action{InputFamily::MOUSE, kindOf(event.type == tessel::MOUSE_PRESSED),
                          static_cast<int32_t>(event.button)});
}

bool RaceStepper::handleTouch(const tessel::TouchEvent& event)
{
    if (event.type == tessel::TOUCH_STARTED)
    {
        // The wire carries small numbers; a touch keeps its number until it ends.
        int32_t slot = 0;
        while (slot < MOST_TOUCHES)
        {
            bool taken = false;
            for (const auto& [id, used] : touchSlots)
                taken = taken || used == slot;
            if (!taken)
                break;
            ++slot;
        }
        if (slot >= MOST_TOUCHES)
            return false;
        touchSlots[static_cast<int64_t>(event.touchId)] = slot;
        return capture(Action{InputFamily::TOUCH, ActionKind::PRESS, slot});
    }
    if (event.type == tessel::TOUCH_ENDED || event.type == tessel::TOUCH_CANCELLED)
    {
        const auto found = touchSlots.find(static_cast<int64_t>(event.touchId));
        if (found == touchSlots.end())
            return false;
        const int32_t slot = found->second;
        touchSlots.erase(found);
        return capture(Action{InputFamily::TOUCH, ActionKind::RELEASE, slot});
    }
    return false;
}

bool RaceStepper::handleGamepad(const tessel::GamepadEvent& event)
{
    if (event.type != tessel::GAMEPAD_BUTTON)
        return true;
    const int32_t pad = event.gamepad ? event.gamepad->getPlayerIndex() : 0;
    if (pad < 0 || pad >= MOST_PADS)
        return false;
    return capture(Action{InputFamily::GAMEPAD, kindOf(event.pressed),
                          pad * BUTTONS_PER_PAD + static_cast<int32_t>(event.button)});
}

bool RaceStepper::stillCurrent() const
{
    const auto& manager = tessel::theEngine().getSceneManager();
    return manager && manager->getScene().get() == &scene && !scene.getNextLevel();
}

void RaceStepper::startWhenAllAreIn()
{
    if (!race.isHost() || race.isRacing() || race.getEnding() != RaceSession::Ending::NONE ||
        race.getJoinedCount() < race.getWaitFor())
        return;
    // The others look the level up among their own by its bare name.
    const std::string& file = scene.game->fileName;
    const std::size_t slash = file.find_last_of("/\\");
    race.startRace(scene.game->id, slash == std::string::npos ? file : file.substr(slash + 1),
                   static_cast<uint8_t>(scene.game->mode));
}

void RaceStepper::update(uint32_t steps)
{
    race.service();
    startWhenAllAreIn();
    // Scripted runs keep one step to a frame, so that their inputs land on the same steps
    // however long the waits; played ones may catch up a little after a wait.
    const bool fixedStep = tessel::theEngine().getRunOptions().fixedStep;
    owedSteps = std::min(owedSteps + steps, fixedStep ? 1U : MOST_OWED_STEPS);
    bool stepped = false;
    while (stillCurrent() &&
           (owedSteps > 0 || (!fixedStep && race.isRacing() && race.getReadySteps() > CATCH_UP_STEPS)))
    {
        if (!race.prepareStep())
            break;
        const StepBundle bundle = race.takeStep();
        for (const MachineActions& entry : bundle.machines)
            for (const Action& action : entry.actions)
                if (stillCurrent())
                    apply(entry.machine, action);
        scene.fixedStep();
        if (race.wantsHash(bundle.step))
            race.submitHash(bundle.step, hashState(bundle.step), describeState(bundle.step));
        owedSteps = owedSteps > 0 ? owedSteps - 1 : 0;
        stepped = true;
    }
    if (!stepped && owedSteps > 0)
        tessel::theEngine().holdFrame();
    showStatus();
}

void RaceStepper::apply(uint8_t machine, const Action& action)
{
    // Runners made by this very action do not take it, as with a device's press.
    const auto controllers = scene.controllers;
    if (!applyToScene(machine, action))
        return;
    for (const auto& controller : controllers)
        if (const auto raceController = std::dynamic_pointer_cast<RaceController>(controller))
            raceController->apply(machine, action);
}

bool RaceStepper::hasRunner(uint8_t machine, int32_t kind) const
{
    for (const auto& player : scene.players)
    {
        const auto controller = std::dynamic_pointer_cast<RaceController>(player->getController());
        if (controller && controller->getMachine() == machine &&
            static_cast<int32_t>(controller->getKind()) == kind)
            return true;
    }
    return false;
}

bool RaceStepper::applyToScene(uint8_t machine, const Action& action)
{
    if (action.kind == ActionKind::RELEASE)
        return true;
    switch (action.family)
    {
    case InputFamily::KEY:
        return applyKey(machine, action);
    case InputFamily::MOUSE:
    case InputFamily::TOUCH:
    {
        if (action.kind != ActionKind::PRESS)
            return true;
        const ControllerKind kind =
            action.family == InputFamily::MOUSE ? ControllerKind::MOUSE : ControllerKind::TOUCH;
        if (scene.restartOrAdvance() || hasRunner(machine, static_cast<int32_t>(kind)))
            return true;
        scene.joinPlayer(RaceController::create(kind, machine, 0, scene.sharedScene()));
        return true;
    }
    case InputFamily::GAMEPAD:
        return applyGamepad(machine, action);
    }
    return true;
}

bool RaceStepper::applyKey(uint8_t machine, const Action& action)
{
    if (action.code == static_cast<int32_t>(tessel::KeyboardKey::ESCAPE))
    {
        if (machine == 0)
            scene.showLevelMenu();
        return true;
    }
    if (scene.restartOrAdvance())
        return true;
    bool someoneAlive = false;
    const auto anyKey = static_cast<int32_t>(tessel::KeyboardKey::NONE);
    for (const auto& player : scene.players)
    {
        someoneAlive = someoneAlive || player->isAlive();
        const auto controller = std::dynamic_pointer_cast<RaceController>(player->getController());
        if (controller && controller->getMachine() == machine &&
            controller->getKind() == ControllerKind::KEYBOARD &&
            (controller->getCode() == anyKey || controller->getCode() == action.code))
            return true;
    }
    // While someone runs, a newcomer joins by holding a key until it repeats.
    if (someoneAlive && action.kind == ActionKind::PRESS)
        return true;
    const bool anyButton = scene.game->getMode() == GameMode::ANY_BUTTON;
    scene.joinPlayer(RaceController::create(ControllerKind::KEYBOARD, machine,
                                            anyButton ? anyKey : action.code, scene.sharedScene()));
    return true;
}

bool RaceStepper::applyGamepad(uint8_t machine, const Action& action)
{
    if (action.kind != ActionKind::PRESS)
        return true;
    const int32_t pad = action.code / BUTTONS_PER_PAD;
    const auto button = static_cast<tessel::GamepadButton>(action.code % BUTTONS_PER_PAD);
    // No pause in a race: the others would run on. START only leads on after the finish.
    if (button == tessel::GamepadButton::START && !scene.finished)
        return true;
    if (!scene.running)
    {
        scene.restart();
    }
    else if (scene.finished)
    {
        if (button == tessel::GamepadButton::BUTTON_B || button == tessel::GamepadButton::BACK)
        {
            if (machine == 0)
                scene.showLevelMenu();
        }
        else if (scene.canContinue())
        {
            scene.advance();
        }
        return true;
    }
    if (hasRunner(machine, static_cast<int32_t>(ControllerKind::GAMEPAD)) ||
        !GamepadController::isFaceButton(button))
        return true;
    const bool anyButton = scene.game->getMode() == GameMode::ANY_BUTTON;
    const int32_t chosen =
        anyButton ? static_cast<int32_t>(tessel::GamepadButton::NONE) : static_cast<int32_t>(button);
    scene.joinPlayer(RaceController::create(ControllerKind::GAMEPAD, machine, pad * BUTTONS_PER_PAD + chosen,
                                            scene.sharedScene()));
    return true;
}

uint64_t RaceStepper::hashState(uint32_t step) const
{
    StateHasher hasher;
    hasher.add(step);
    if (scene.physicsWorld)
        for (const auto& body : scene.physicsWorld->getBodies())
        {
            hasher.add(bitsOf(body->position.x));
            hasher.add(bitsOf(body->position.y));
            hasher.add(bitsOf(body->velocity.x));
            hasher.add(bitsOf(body->velocity.y));
            hasher.add(body->active);
        }
    for (const auto& player : scene.players)
    {
        hasher.add(static_cast<int32_t>(player->getState()));
        hasher.add(player->isAlive());
        hasher.add(player->getDeathCount());
    }
    hasher.add(scene.running);
    hasher.add(scene.started);
    hasher.add(scene.finished);
    return hasher.get();
}

std::string RaceStepper::describeState(uint32_t step) const
{
    std::string text = "step " + std::to_string(step) + (scene.running ? " running" : " waiting") +
                       (scene.started ? " started" : "") + (scene.finished ? " finished" : "") + "\n";
    char line[160];
    std::size_t index = 0;
    if (scene.physicsWorld)
        for (const auto& body : scene.physicsWorld->getBodies())
        {
            std::snprintf(line, sizeof(line), "body %u %08x %08x %08x %08x%s\n",
                          static_cast<unsigned>(index++), bitsOf(body->position.x), bitsOf(body->position.y),
                          bitsOf(body->velocity.x), bitsOf(body->velocity.y),
                          body->active ? "" : " inactive");
            if (text.size() + std::strlen(line) > MAX_STATE_TEXT_BYTES - 64)
                return text + "...\n";
            text += line;
        }
    for (const auto& player : scene.players)
    {
        std::snprintf(line, sizeof(line), "runner %d state %d %s deaths %d\n", player->getPlayerIndex(),
                      static_cast<int>(player->getState()), player->isAlive() ? "alive" : "down",
                      player->getDeathCount());
        text += line;
    }
    return text;
}

void RaceStepper::showStatus()
{
    for (const std::string& line : race.takeNotices())
    {
        notice = line;
        noticeFrames = NOTICE_FRAMES;
    }
    std::string text = race.getWaitingLine();
    if (text.empty() && noticeFrames > 0)
    {
        --noticeFrames;
        text = notice;
    }
    if (!statusLabel)
        return;
    if (text != statusLabel->getText())
        statusLabel->setText(text);
    statusLabel->setVisible(!text.empty());
}
} // namespace Grimvale
