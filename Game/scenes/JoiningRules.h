#pragma once

#include "controllers/GameController.h"

#include <cstdint>
#include <optional>

namespace Grimvale
{
class GameScene;

// One press as the joining rules see it, whatever device and machine it came from: the kind of
// device, its key or gamepad button (nothing for the mouse and touch), and whether it is a held
// key repeating.
struct JoiningPress
{
    ControllerKind device = ControllerKind::KEYBOARD;
    int32_t code = 0;
    bool repeated = false;
};

// Who joins a level and what a press asks of it before the runners see it. The game scene asks
// for this machine's devices, an online race for each machine's presses, so a remote press joins,
// restarts, leads on and leaves exactly as a local one.
class JoiningRules
{
public:
    // Whose presses: this machine's own devices, or one machine of an online race.
    using Seat = std::optional<uint8_t>;
    static constexpr Seat LOCAL_DEVICES = std::nullopt;

    enum class Answer
    {
        RUNNERS, // nothing for the level: the press goes on to the runners that answer it
        PAUSE,   // START in play pauses the level (a race has no pause: it runs on)
        LEAVE,   // Escape, or B or Back on the finish screen: back to the level menu
        ADVANCE, // on from the finish screen
        TAKEN,   // the finish screen's first second uses the press up
        JOIN     // a new runner for the device, answering to `joinCode`
    };

    explicit JoiningRules(GameScene& owner) : scene(owner) {}

    // Restarts a level that waits after the deaths (any press that gets that far does), then says
    // what else the press asks of the level.
    Answer take(const JoiningPress& press, Seat seat);
    // The key or button a runner made by the press answers to: any of them in the any-button
    // mode, else its own.
    int32_t joinCode(const JoiningPress& press) const;

private:
    // Whether a runner of the seat already answers the press's device (for keys: this key or any).
    bool hasRunnerFor(const JoiningPress& press, Seat seat) const;
    bool someoneRuns() const;

    GameScene& scene;
};
} // namespace Grimvale
