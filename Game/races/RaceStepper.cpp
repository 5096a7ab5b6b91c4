/*
 * Puts a game scene under an online race. A handler ahead of the scene's turns every local key,
 * mouse button, touch and gamepad button into an Action. That Action is queued on the RaceSession
 * and returns false, so only the race's steps carry presses to the scene. Each frame, update
 * services the session, lets the host start the race, then runs as many steps as the race holds
 * every machine's actions for, applying them through RaceJoining before the scene's fixed step.
 * When the session asks, a hash and a readable dump of the stepped state go back to it, and a
 * label shows the waiting line or the latest notice.
 */
#include "races/RaceStepper.h"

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

// Folds each byte in FNV-1a style, xor then multiply, so both the values and their order change
// the result.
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
    // Hashes the bytes of a copy of the value, as many as its type has.
    template <typename Value> void add(Value value) { add(&value, sizeof(value)); }
    uint64_t get() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ULL;
};

// Hashing the bit pattern compares exact bits: 0.0 and -0.0 differ here, though a float comparison
// calls them equal.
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

RaceStepper::RaceStepper(GameScene& owner, RaceSession& session) : scene(owner), race(session), joining(owner)
{
    // The lambdas capture this, so the destructor must take the handler off the dispatcher before
    // the stepper goes.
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
    // The label joins the UI layer only when both exist; with no label showStatus still takes
    // notices but shows nothing.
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
    // Returning false keeps the press from later handlers: this machine's presses reach the scene
    // only through the race's steps.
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
        // The leave press, its repeats and its release are all swallowed and never become race
        // actions.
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
        // Takes the lowest slot no live touch holds: with touches on 0 and 2, a new one gets 1;
        // with all MOST_TOUCHES taken the touch is swallowed.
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
        // A touch that never got a slot ends silently; the slot freed below can go to the next new
        // touch.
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
    // A button without a gamepad counts as pad 0 and pads past MOST_PADS are swallowed; pad 1's
    // button 3 goes out as BUTTONS_PER_PAD + 3.
    const int32_t pad = event.gamepad ? event.gamepad->getPlayerIndex() : 0;
    if (pad < 0 || pad >= MOST_PADS)
        return false;
    return capture(Action{InputFamily::GAMEPAD, kindOf(event.pressed),
                          pad * BUTTONS_PER_PAD + static_cast<int32_t>(event.button)});
}

bool RaceStepper::stillCurrent() const
{
    const auto& manager = tessel::theEngine().getSceneManager();
    // False once another scene is current or a next level is queued, which an applied action can
    // cause; stepping and applying stop then.
    return manager && manager->getScene().get() == &scene && !scene.getNextLevel();
}

void RaceStepper::startWhenAllAreIn()
{
    // Only the host starts, only once, and never after the race has ended.
    if (!race.isHost() || race.isRacing() || race.getEnding() != RaceSession::Ending::NONE ||
        race.getJoinedCount() < race.getWaitFor())
        return;
    // The others look the level up among their own by its bare name.
    const Game& game = *scene.getGame();
    const std::string& file = game.fileName;
    // Sends what follows the last slash or backslash: levels/forest.lvl goes as forest.lvl, and a
    // name without one goes whole.
    const std::size_t slash = file.find_last_of("/\\");
    race.startRace(game.id, slash == std::string::npos ? file : file.substr(slash + 1),
                   static_cast<uint8_t>(game.mode));
}

void RaceStepper::update(uint32_t steps)
{
    race.service();
    startWhenAllAreIn();
    // Scripted runs keep one step to a frame, so that their inputs land on the same steps
    // however long the waits; played ones may catch up a little after a wait.
    const bool fixedStep = tessel::theEngine().getRunOptions().fixedStep;
    // Owed steps add up to a cap: with a fixed step at most one runs per frame; otherwise 4 owed
    // plus 5 new become 6.
    owedSteps = std::min(owedSteps + steps, fixedStep ? 1U : MOST_OWED_STEPS);
    bool stepped = false;
    // A played, racing machine with more than CATCH_UP_STEPS ready steps keeps stepping past what
    // it owes until that many are left.
    while (stillCurrent() &&
           (owedSteps > 0 || (!fixedStep && race.isRacing() && race.getReadySteps() > CATCH_UP_STEPS)))
    {
        // Stops when the race does not yet hold every machine's actions for the next step.
        if (!race.prepareStep())
            break;
        const StepBundle bundle = race.takeStep();
        // Actions go in before the fixed step, in the bundle's order; once one ends the scene, the
        // rest are skipped.
        for (const MachineActions& entry : bundle.machines)
            for (const Action& action : entry.actions)
                if (stillCurrent())
                    apply(entry.machine, action);
        scene.fixedStep();
        // The hash is taken after the fixed step, so it covers that step's result.
        if (race.wantsHash(bundle.step))
            race.submitHash(bundle.step, hashState(bundle.step), describeState(bundle.step));
        // Catch-up steps can run with nothing owed, so the count stops at zero instead of
        // wrapping.
        owedSteps = owedSteps > 0 ? owedSteps - 1 : 0;
        stepped = true;
    }
    if (!stepped && owedSteps > 0)
        tessel::theEngine().holdFrame();
    showStatus();
}

void RaceStepper::apply(uint8_t machine, const Action& action)
{
    joining.apply(machine, action);
}

uint64_t RaceStepper::hashState(uint32_t step) const
{
    // Bodies and runners go in the order the world and the scene list them, so hashes agree only
    // where those orders do.
    StateHasher hasher;
    hasher.add(step);
    if (const auto& physicsWorld = scene.getPhysicsWorld())
        for (const auto& body : physicsWorld->getBodies())
        {
            hasher.add(bitsOf(body->position.x));
            hasher.add(bitsOf(body->position.y));
            hasher.add(bitsOf(body->velocity.x));
            hasher.add(bitsOf(body->velocity.y));
            hasher.add(body->active);
        }
    for (const auto& player : scene.getPlayers())
    {
        hasher.add(static_cast<int32_t>(player->getState()));
        hasher.add(player->isAlive());
        hasher.add(player->getDeathCount());
    }
    hasher.add(scene.isRunning());
    hasher.add(scene.isStarted());
    hasher.add(scene.isFinished());
    return hasher.get();
}

std::string RaceStepper::describeState(uint32_t step) const
{
    std::string text = "step " + std::to_string(step) + (scene.isRunning() ? " running" : " waiting") +
                       (scene.isStarted() ? " started" : "") + (scene.isFinished() ? " finished" : "") + "\n";
    char line[160];
    std::size_t index = 0;
    if (const auto& physicsWorld = scene.getPhysicsWorld())
        for (const auto& body : physicsWorld->getBodies())
        {
            std::snprintf(line, sizeof(line), "body %u %08x %08x %08x %08x%s\n",
                          static_cast<unsigned>(index++), bitsOf(body->position.x), bitsOf(body->position.y),
                          bitsOf(body->velocity.x), bitsOf(body->velocity.y),
                          body->active ? "" : " inactive");
            // Once a body line would pass MAX_STATE_TEXT_BYTES less 64, the dump ends with a ...
            // line and the runner lines are left out.
            if (text.size() + std::strlen(line) > MAX_STATE_TEXT_BYTES - 64)
                return text + "...\n";
            text += line;
        }
    for (const auto& player : scene.getPlayers())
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
    // Only the last notice taken stays, and each restarts the NOTICE_FRAMES countdown.
    for (const std::string& line : race.takeNotices())
    {
        notice = line;
        noticeFrames = NOTICE_FRAMES;
    }
    std::string text = race.getWaitingLine();
    // The waiting line wins over a notice, and the notice's countdown pauses while that line
    // shows.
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
