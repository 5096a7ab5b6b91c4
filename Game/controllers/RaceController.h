#pragma once

#include "controllers/GameController.h"
#include "online/Protocol.h"

#include <cstdint>
#include <memory>

namespace Grimvale
{
// A runner's button in an online race. Its presses come from the race's step bundles rather than
// the event queue, so that every machine applies them at the same step, and it answers one
// machine's input exactly as the local controller of its kind answers a device: one key (or any
// key), the left mouse button, the first touch, one gamepad's button (or A and X).
class RaceController : public GameController
{
public:
    // `code`: the key for a keyboard runner, pad * GamepadButton::COUNT + button for a gamepad's
    // (button NONE: the default set); unused for the mouse and touch.
    static std::shared_ptr<RaceController> create(ControllerKind kind, uint8_t machine, int32_t code,
                                                  const std::weak_ptr<GameScene>& owner);

    RaceController(ControllerKind controllerKind, uint8_t controllerMachine, int32_t controllerCode,
                   const std::weak_ptr<GameScene>& owner);

    void apply(uint8_t fromMachine, const Action& action);
    uint8_t getMachine() const { return machine; }
    int32_t getCode() const { return code; }

private:
    void applyKey(const Action& action);
    void applyMouse(const Action& action);
    void applyTouch(const Action& action);
    void applyGamepad(const Action& action);

    uint8_t machine;
    int32_t code;
    int32_t lastCode = 0;
    bool following = false;
};
} // namespace Grimvale
