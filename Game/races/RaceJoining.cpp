/*
 * Routes each machine's race action first through the game scene's joining rules and then to the
 * race controllers. A gamepad action's code packs the pad index with the button as pad *
 * BUTTONS_PER_PAD + button. The rules see only the button, and join packs the pad back in for the
 * new controller.
 */
#include "races/RaceJoining.h"

#include "controllers/RaceController.h"
#include "scenes/GameScene.h"
#include "tessel/events/GamepadButton.h"

namespace Grimvale
{
namespace
{
constexpr int32_t BUTTONS_PER_PAD = static_cast<int32_t>(tessel::GamepadButton::COUNT);

// KEY, and any value outside the listed cases, becomes the keyboard.
ControllerKind deviceOf(InputFamily family)
{
    switch (family)
    {
    case InputFamily::MOUSE:
        return ControllerKind::MOUSE;
    case InputFamily::TOUCH:
        return ControllerKind::TOUCH;
    case InputFamily::GAMEPAD:
        return ControllerKind::GAMEPAD;
    case InputFamily::KEY:
        break;
    }
    return ControllerKind::KEYBOARD;
}
} // namespace

void RaceJoining::apply(uint8_t machine, const Action& action)
{
    // Runners made by this very action do not take it, as with a device's press.
    const auto controllers = scene.getControllers();
    applyToScene(machine, action);
    for (const auto& controller : controllers)
        if (const auto raceController = std::dynamic_pointer_cast<RaceController>(controller))
            raceController->apply(machine, action);
}

void RaceJoining::applyToScene(uint8_t machine, const Action& action)
{
    // Releases are the runners' alone; only keys repeat.
    if (action.kind == ActionKind::RELEASE ||
        (action.family != InputFamily::KEY && action.kind != ActionKind::PRESS))
        return;
    const bool gamepad = action.family == InputFamily::GAMEPAD;
    // For gamepads the pad index is stripped, so the rules judge the button alone.
    const JoiningPress press{deviceOf(action.family), gamepad ? action.code % BUTTONS_PER_PAD : action.code,
                             action.kind == ActionKind::REPEAT};
    switch (rules.take(press, machine))
    {
    case JoiningRules::Answer::LEAVE:
        // A leave press from any machine other than 0 does nothing here.
        if (machine == 0)
            scene.showLevelMenu();
        break;
    case JoiningRules::Answer::ADVANCE:
        scene.advance();
        break;
    case JoiningRules::Answer::JOIN:
        // The pad index is the code divided by BUTTONS_PER_PAD; other devices use pad 0.
        join(machine, press, gamepad ? action.code / BUTTONS_PER_PAD : 0);
        break;
    case JoiningRules::Answer::RUNNERS:
    case JoiningRules::Answer::PAUSE: // no pause in a race: the others would run on
    case JoiningRules::Answer::TAKEN:
        break;
    }
}

void RaceJoining::join(uint8_t machine, const JoiningPress& press, int32_t pad)
{
    // Puts the pad back in front of the rules' join code, e.g. pad 2 gives 2 * BUTTONS_PER_PAD +
    // joinCode.
    const int32_t code = press.device == ControllerKind::GAMEPAD
                             ? pad * BUTTONS_PER_PAD + rules.joinCode(press)
                             : rules.joinCode(press);
    scene.joinPlayer(RaceController::create(press.device, machine, code, scene.sharedScene()));
}
} // namespace Grimvale
