#pragma once

#include "online/Protocol.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Grimvale
{
// The step schedule of an online race. Every machine stamps its own presses for a step `delay`
// steps ahead and hands them on; the host gathers every machine's input for a step into one
// bundle, and every machine runs a step only with its bundle at hand, so all run the same steps
// with the same presses. No sockets here: the race session feeds in what arrives and sends what
// this hands out; anything out of order or out of place is refused, never trusted.
class Lockstep
{
public:
    static constexpr uint8_t MIN_DELAY = 2;
    static constexpr uint8_t MAX_DELAY = 8;

    Lockstep(uint8_t localMachine, const std::vector<uint8_t>& machines, uint32_t firstStep, uint8_t delay);

    // A press or release of this machine, stamped at the next step it runs.
    void queueLocal(const Action& action);
    // Before this machine runs its next step: its input for that step plus the delay, and for
    // every step before it not yet stamped (empty ones). The caller sends them (a joiner) or adds
    // them (the host).
    std::vector<StepInput> stampLocal();

    // The host: one machine's input for one step. Refused (false) from a machine not in the race,
    // for a step other than the one that machine owes next, or too far ahead.
    bool addInput(uint8_t machine, const StepInput& input);
    // The host: whether a machine's input for a step is in already (or was, and is assembled).
    bool hasInput(uint8_t machine, uint32_t step) const;
    // Whether the next input a machine owes is for this step.
    bool isInputDue(uint8_t machine, uint32_t step) const;
    // The host: the bundles of every step whose inputs are all in, in order; each is sent to the
    // joiners and kept to run.
    std::vector<StepBundle> assembleReady();
    // The host: a machine left. The steps it sent still count; from its first step unsent on it
    // owes nothing, and in that step every button it held is released, so its runners stop.
    void removeMachine(uint8_t machine);
    // The host: the first machine the next step to assemble waits for.
    std::optional<uint8_t> getAwaitedMachine() const;

    // A joiner: the host's bundle of one step. Refused (false) unless it is the next one due.
    bool addBundle(const StepBundle& bundle);

    // A joiner: whether the bundle of a step is in already (or was, and has run).
    bool hasBundle(uint32_t step) const { return step < nextBundle; }
    // A joiner: whether a step's bundle is the next one due.
    bool isBundleDue(uint32_t step) const { return step == nextBundle; }

    // Whether the next step may run, and its presses, which moves on to the step after it.
    bool isNextStepReady() const;
    StepBundle takeNextStep();
    uint32_t getNextStep() const { return nextStep; }
    // Steps ready to run beyond the next one: a machine far behind catches up at once.
    std::size_t getReadySteps() const { return ready.size(); }

    // The delay for inputs stamped from `fromStep` on.
    void setDelay(uint32_t fromStep, uint8_t newDelay);
    uint8_t getDelay() const { return delay; }
    uint8_t getLocalMachine() const { return localMachine; }
    const std::set<uint8_t>& getMachines() const { return machines; }

private:
    void applyDelayChange();
    void finishLeaving();
    void trackHeldButtons(const MachineActions& entry);
    StepBundle assembleStep();
    bool isHost() const { return localMachine == 0; }

    uint8_t localMachine;
    std::set<uint8_t> machines;
    uint8_t delay;
    std::optional<std::pair<uint32_t, uint8_t>> delayChange;
    std::vector<Action> localActions;
    uint32_t nextToStamp;
    uint32_t nextStep;
    std::map<uint32_t, StepBundle> ready;

    // The next bundle due: assembled by the host, received by a joiner.
    uint32_t nextBundle;
    // The host's side: per machine, its inputs not yet assembled and the next step it owes; the
    // buttons each holds, and the releases owed by machines that left.
    std::map<uint8_t, std::map<uint32_t, std::vector<Action>>> inputs;
    std::map<uint8_t, uint32_t> owedStep;
    std::map<uint8_t, std::vector<Action>> releasesOwed;
    std::map<uint8_t, uint32_t> leavingAt;
    std::map<uint8_t, std::vector<Action>> heldButtons;
};
} // namespace Grimvale
