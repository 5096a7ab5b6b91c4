#pragma once

#include "online/Protocol.h"
#include "races/RaceJoining.h"
#include "tessel/events/EventHandler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tessel::gui
{
class Label;
}

namespace Grimvale
{
class GameScene;
class RaceSession;

// A game scene's part in an online race. Every press on this machine goes to the race instead of
// the scene; the scene runs a step only when the race holds every machine's presses for it, and
// applies them first (`RaceJoining`: the scene's own joining rules, per machine), so every machine
// runs the same race. Every so many steps the state's hash goes to the race for the agreement
// check. A wait of a few seconds, or a machine leaving, is said on screen.
class RaceStepper
{
public:
    // A machine that fell behind runs its ready steps at once when more than this many wait.
    static constexpr std::size_t CATCH_UP_STEPS = 16;
    // Steps a machine that waited may run in one frame to keep pace with the others.
    static constexpr uint32_t MOST_OWED_STEPS = 6;

    RaceStepper(GameScene& owner, RaceSession& session);
    ~RaceStepper();
    RaceStepper(const RaceStepper&) = delete;
    RaceStepper& operator=(const RaceStepper&) = delete;

    // Runs the steps this frame's time asks for, as far as the race allows.
    void update(uint32_t steps);
    void apply(uint8_t machine, const Action& action);

    // The simulation as bits: step, bodies, runners, the level's flags.
    uint64_t hashState(uint32_t step) const;
    std::string describeState(uint32_t step) const;

private:
    bool capture(const Action& action);
    bool handleKey(const tessel::KeyboardEvent& event);
    bool handleMouse(const tessel::MouseEvent& event);
    bool handleTouch(const tessel::TouchEvent& event);
    bool handleGamepad(const tessel::GamepadEvent& event);
    bool stillCurrent() const;
    // The host's level starts the race once the machines it waits for are in.
    void startWhenAllAreIn();
    void showStatus();

    GameScene& scene;
    RaceSession& race;
    RaceJoining joining;
    std::shared_ptr<tessel::EventHandler> eventHandler;
    std::shared_ptr<tessel::gui::Label> statusLabel;
    std::string notice;
    uint32_t noticeFrames = 0;
    uint32_t owedSteps = 0;
    // Touches by their small numbers on the wire.
    std::map<int64_t, int32_t> touchSlots;
};
} // namespace Grimvale
