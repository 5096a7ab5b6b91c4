/*
 * Feeds a runner's button from one machine's actions in an online race. apply drops actions from
 * other machines and actions of another input family than the controller's kind. It hands the rest
 * to a per-kind step that mirrors the local controller of that kind: keyboard and gamepad remember
 * the code that pressed, touch follows one code at a time, and the mouse reacts to the left button
 * alone.
 */
#include "controllers/RaceController.h"

#include "controllers/GamepadController.h"
#include "tessel/events/GamepadButton.h"
#include "tessel/events/KeyboardKey.h"
#include "tessel/events/MouseButton.h"

namespace Grimvale
{
namespace
{
// Splits a gamepad code into pad and button: with COUNT buttons per pad, code 2 * COUNT + 3 is pad
// 2's button 3.
constexpr int32_t BUTTONS_PER_PAD = static_cast<int32_t>(tessel::GamepadButton::COUNT);
} // namespace

std::shared_ptr<RaceController> RaceController::create(ControllerKind kind, uint8_t machine, int32_t code,
                                                       const std::weak_ptr<GameScene>& owner)
{
    return std::make_shared<RaceController>(kind, machine, code, owner);
}

RaceController::RaceController(ControllerKind controllerKind, uint8_t controllerMachine,
                               int32_t controllerCode, const std::weak_ptr<GameScene>& owner)
    : GameController(controllerKind, owner), machine(controllerMachine), code(controllerCode)
{
}

void RaceController::apply(uint8_t fromMachine, const Action& action)
{
    if (fromMachine != machine)
        return;
    // ControllerKind::BUTTON falls into default, so a runner of that kind never takes a race
    // action.
    switch (getKind())
    {
    case ControllerKind::KEYBOARD:
        if (action.family == InputFamily::KEY)
            applyKey(action);
        break;
    case ControllerKind::MOUSE:
        if (action.family == InputFamily::MOUSE)
            applyMouse(action);
        break;
    case ControllerKind::TOUCH:
        if (action.family == InputFamily::TOUCH)
            applyTouch(action);
        break;
    case ControllerKind::GAMEPAD:
        if (action.family == InputFamily::GAMEPAD)
            applyGamepad(action);
        break;
    default:
        break;
    }
}

void RaceController::applyKey(const Action& action)
{
    const auto anyKey = static_cast<int32_t>(tessel::KeyboardKey::NONE);
    // A runner created with key NONE answers any key, as KeyboardController does, and lastCode
    // keeps the key that pressed.
    if (action.kind == ActionKind::PRESS && (code == anyKey || action.code == code))
    {
        lastCode = action.code;
        press();
    }
    else if (action.kind == ActionKind::RELEASE && action.code == lastCode)
    {
        release();
    }
}

void RaceController::applyMouse(const Action& action)
{
    if (action.code != static_cast<int32_t>(tessel::MouseButton::LEFT))
        return;
    if (action.kind == ActionKind::PRESS)
        press();
    else if (action.kind == ActionKind::RELEASE)
        release();
}

void RaceController::applyTouch(const Action& action)
{
    // Only the first touch is followed: a press that arrives while one is held is dropped, and its
    // release fails the code check.
    if (action.kind == ActionKind::PRESS && !following)
    {
        following = true;
        lastCode = action.code;
        press();
    }
    else if (action.kind == ActionKind::RELEASE && following && action.code == lastCode)
    {
        release();
        // following is cleared after the release so that the next touch press can be taken.
        following = false;
    }
}

void RaceController::applyGamepad(const Action& action)
{
    // Actions from another pad are dropped before the button is read. Both divisions use the same
    // width, so the pad indices compare directly.
    if (action.code / BUTTONS_PER_PAD != code / BUTTONS_PER_PAD)
        return;
    // A chosen button of NONE falls back to A and X inside isPressButton.
    const auto chosen = static_cast<tessel::GamepadButton>(code % BUTTONS_PER_PAD);
    const auto button = static_cast<tessel::GamepadButton>(action.code % BUTTONS_PER_PAD);
    if (action.kind == ActionKind::PRESS && GamepadController::isPressButton(chosen, button))
    {
        // lastCode holds pad and button together, so a release must come from the same pad and the
        // same button.
        lastCode = action.code;
        press();
    }
    else if (action.kind == ActionKind::RELEASE && action.code == lastCode)
    {
        release();
    }
}
} // namespace Grimvale
