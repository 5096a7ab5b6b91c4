#include "scenes/JoiningRules.h"

#include "controllers/GamepadController.h"
#include "controllers/KeyboardController.h"
#include "controllers/RaceController.h"
#include "entities/Player.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "tessel/events/GamepadButton.h"
#include "tessel/events/KeyboardKey.h"

namespace Grimvale
{
namespace
{
constexpr auto ANY_KEY = static_cast<int32_t>(tessel::KeyboardKey::NONE);
constexpr auto ANY_BUTTON = static_cast<int32_t>(tessel::GamepadButton::NONE);

// The key a keyboard runner answers to, of this machine's keyboard or of a race's machine.
std::optional<int32_t> keyOf(const GameController& controller)
{
    if (const auto* raced = dynamic_cast<const RaceController*>(&controller))
        return raced->getCode();
    if (const auto* keyboard = dynamic_cast<const KeyboardController*>(&controller))
        return static_cast<int32_t>(keyboard->getKey());
    return std::nullopt;
}

bool isSeatOf(const GameController& controller, JoiningRules::Seat seat)
{
    const auto* raced = dynamic_cast<const RaceController*>(&controller);
    if (!seat)
        return raced == nullptr;
    return raced && raced->getMachine() == *seat;
}
} // namespace

JoiningRules::Answer JoiningRules::take(const JoiningPress& press, Seat seat)
{
    const bool key = press.device == ControllerKind::KEYBOARD;
    const bool gamepad = press.device == ControllerKind::GAMEPAD;
    const auto button = static_cast<tessel::GamepadButton>(press.code);
    if (key && press.code == static_cast<int32_t>(tessel::KeyboardKey::ESCAPE))
        return Answer::LEAVE;
    // START never joins; after the finish it leads on as any other button.
    if (gamepad && button == tessel::GamepadButton::START && !scene.isFinished())
        return Answer::PAUSE;
    if (!scene.isRunning())
    {
        scene.restart();
    }
    else if (scene.isFinished())
    {
        if (gamepad && (button == tessel::GamepadButton::BUTTON_B || button == tessel::GamepadButton::BACK))
            return Answer::LEAVE;
        // During the finish screen's first second a press is used up without leading on.
        return scene.canContinue() ? Answer::ADVANCE : Answer::TAKEN;
    }
    // A device that already has a runner: the press reaches it through its controller.
    if (hasRunnerFor(press, seat))
        return Answer::RUNNERS;
    if (gamepad && !GamepadController::isFaceButton(button))
        return Answer::RUNNERS;
    // While someone runs, a newcomer joins by holding a key until it repeats.
    if (key && !press.repeated && someoneRuns())
        return Answer::RUNNERS;
    return Answer::JOIN;
}

int32_t JoiningRules::joinCode(const JoiningPress& press) const
{
    const bool anyButton = scene.getGame()->getMode() == GameMode::ANY_BUTTON;
    switch (press.device)
    {
    case ControllerKind::KEYBOARD:
        return anyButton ? ANY_KEY : press.code;
    case ControllerKind::GAMEPAD:
        return anyButton ? ANY_BUTTON : press.code;
    default:
        return 0;
    }
}

bool JoiningRules::hasRunnerFor(const JoiningPress& press, Seat seat) const
{
    for (const auto& player : scene.getPlayers())
    {
        const auto& controller = player->getController();
        if (!controller || controller->getKind() != press.device || !isSeatOf(*controller, seat))
            continue;
        if (press.device != ControllerKind::KEYBOARD)
            return true;
        const auto answered = keyOf(*controller);
        if (answered && (*answered == ANY_KEY || *answered == press.code))
            return true;
    }
    return false;
}

bool JoiningRules::someoneRuns() const
{
    for (const auto& player : scene.getPlayers())
        if (player->isAlive())
            return true;
    return false;
}
} // namespace Grimvale
