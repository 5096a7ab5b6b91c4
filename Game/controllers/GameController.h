#pragma once

#include "tessel/scene/Node.h"

#include <cstdint>
#include <memory>

namespace Grimvale
{
class GameScene;

enum class ControllerKind : int32_t
{
    BUTTON = 1,
    KEYBOARD = 2,
    TOUCH = 3,
    MOUSE = 4,
    GAMEPAD = 6
};

// One player's single button: turns a device's presses and releases into the state a runner
// reads every fixed step. The timing rules live here; subclasses only translate their device.
class GameController : public tessel::scene::Node
{
public:
    // A press not turned into a jump within this time is given up (a short jump buffer).
    static constexpr float PRESS_TIMEOUT = 0.2F;
    // A jump may be held at most this long; also the longest press that counts as a tap.
    static constexpr float JUMP_HOLD_LIMIT = 0.3F;

    GameController(ControllerKind controllerKind, const std::weak_ptr<GameScene>& owner);

    virtual void update(float step);

    void press();
    void release();

    ControllerKind getKind() const { return kind; }
    std::shared_ptr<GameScene> getScene() const { return scene.lock(); }

    // The button state the runner reads and, where noted, writes.
    bool pressed = false;  // written: false on spawn and head bumps
    bool jumping = false;  // written: a jump started with this press
    float jumpTime = 0.0F; // written: reset when a jump starts
    bool boosted = false;  // written: the jump started on a bounce pad
    bool justPressed = false;
    bool doubleTapped = false; // written: cleared when a jump starts
    uint32_t pressCount = 0;   // written: lowered to 1 when a jump starts
    float pressDuration = 0.0F;
    float previousPressDuration = 0.0F;
    float releaseTime = 0.0F;

private:
    ControllerKind kind;
    std::weak_ptr<GameScene> scene;
};
} // namespace Grimvale
