#include "controllers/GameController.h"

namespace Grimvale
{
GameController::GameController(ControllerKind controllerKind, const std::weak_ptr<GameScene>& owner)
    : kind(controllerKind), scene(owner)
{
}

void GameController::update(float step)
{
    justPressed = false;
    doubleTapped = false;
    if (!pressed)
    {
        releaseTime += step;
        return;
    }

    pressDuration += step;
    jumpTime += step;
    if (!jumping)
    {
        if (pressDuration > PRESS_TIMEOUT)
            release();
        if (!jumping)
            return;
    }
    if (jumpTime > JUMP_HOLD_LIMIT)
        release();
}

void GameController::press()
{
    ++pressCount;
    justPressed = true;
    pressDuration = 0.0F;
    pressed = true;
}

void GameController::release()
{
    // Runs again for a device release after a press the timeout already gave up: that records
    // the press length once more and restarts the release time, as players are used to.
    if (pressCount > 1 && pressDuration <= JUMP_HOLD_LIMIT && previousPressDuration <= JUMP_HOLD_LIMIT &&
        releaseTime - pressDuration <= JUMP_HOLD_LIMIT)
    {
        doubleTapped = true;
        pressCount = 0;
    }
    previousPressDuration = pressDuration;
    releaseTime = 0.0F;
    pressed = false;
    jumping = false;
}
} // namespace Grimvale
