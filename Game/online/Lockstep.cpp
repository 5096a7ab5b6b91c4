/*
 * Runs an online race's step schedule: local presses are stamped into per-step inputs, the host
 * folds every machine's input for a step into a bundle, and each machine runs steps only from
 * bundles stored in `ready`. Three counters advance separately: nextToStamp for local stamping,
 * nextBundle for bundles assembled or received, and nextStep for steps run. nextStep never passes
 * nextBundle, because only stored bundles run. Machine 0 is the host; addInput and addBundle
 * refuse on the wrong side, and assembleReady returns nothing on a joiner.
 */
#include "online/Lockstep.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
// How far past the next bundle a machine may stamp: its own delay at most, with room for a delay
// that grows while inputs are on their way.
constexpr uint32_t MOST_STEPS_AHEAD = 64;

bool sameButton(const Action& a, const Action& b)
{
    return a.family == b.family && a.code == b.code;
}
} // namespace

Lockstep::Lockstep(uint8_t local, const std::vector<uint8_t>& raceMachines, uint32_t firstStep,
                   uint8_t initialDelay)
    : localMachine(local), machines(raceMachines.begin(), raceMachines.end()),
      delay(std::clamp(initialDelay, MIN_DELAY, MAX_DELAY)), nextToStamp(firstStep), nextStep(firstStep),
      nextBundle(firstStep)
{
    for (const uint8_t machine : machines)
        owedStep[machine] = firstStep;
}

void Lockstep::queueLocal(const Action& action)
{
    localActions.push_back(action);
}

// A pending change waits until the step about to run reaches its fromStep: a change for step 50
// leaves the delay as it was while nextStep is 49.
void Lockstep::applyDelayChange()
{
    if (delayChange && nextStep >= delayChange->first)
    {
        delay = delayChange->second;
        delayChange.reset();
    }
}

std::vector<StepInput> Lockstep::stampLocal()
{
    applyDelayChange();
    // A delay that shrank leaves steps stamped already: the presses wait for the next free one.
    const uint32_t target = nextStep + delay;
    std::vector<StepInput> stamped;
    while (nextToStamp <= target)
        stamped.push_back(StepInput{nextToStamp++, {}});
    if (stamped.empty())
        return stamped;
    // A step carries a bounded number of presses; a flood goes on in the steps after.
    const std::size_t count = std::min(localActions.size(), MAX_ACTIONS_PER_STEP);
    stamped.back().actions.assign(localActions.begin(),
                                  localActions.begin() + static_cast<std::ptrdiff_t>(count));
    localActions.erase(localActions.begin(), localActions.begin() + static_cast<std::ptrdiff_t>(count));
    return stamped;
}

// owedStep advances by one per accepted input, so a duplicate or skipped step is refused. The
// unsigned difference also wraps for a step below nextBundle: with nextBundle 100, step 164 passes
// and 165 is refused.
bool Lockstep::addInput(uint8_t machine, const StepInput& input)
{
    const auto owed = owedStep.find(machine);
    if (!isHost() || owed == owedStep.end() || leavingAt.count(machine) || input.step != owed->second ||
        input.step - nextBundle > MOST_STEPS_AHEAD || input.actions.size() > MAX_ACTIONS_PER_STEP)
        return false;
    inputs[machine][input.step] = input.actions;
    ++owed->second;
    return true;
}

bool Lockstep::hasInput(uint8_t machine, uint32_t step) const
{
    const auto owed = owedStep.find(machine);
    return owed != owedStep.end() && step < owed->second;
}

bool Lockstep::isInputDue(uint8_t machine, uint32_t step) const
{
    const auto owed = owedStep.find(machine);
    return owed != owedStep.end() && step == owed->second;
}

// Departures are settled before each check, so a machine whose leave step is reached is no longer
// awaited. With every input in for steps 5 and 6 but one missing for 7, bundles 5 and 6 come back.
std::vector<StepBundle> Lockstep::assembleReady()
{
    std::vector<StepBundle> assembled;
    if (!isHost())
        return assembled;
    finishLeaving();
    while (!getAwaitedMachine())
    {
        assembled.push_back(assembleStep());
        finishLeaving();
    }
    return assembled;
}

std::optional<uint8_t> Lockstep::getAwaitedMachine() const
{
    for (const uint8_t machine : machines)
    {
        const auto found = inputs.find(machine);
        if (found == inputs.end() || !found->second.count(nextBundle))
            return machine;
    }
    return std::nullopt;
}

// Entries go in ascending machine id, the order addBundle demands on a joiner, and machines with
// nothing to send are left out. A departed machine's owed releases come first in its entry; the
// bundle is both kept to run here and returned for sending.
StepBundle Lockstep::assembleStep()
{
    StepBundle bundle{nextBundle, {}};
    for (uint8_t machine = 0; machine < MAX_MACHINES; ++machine)
    {
        MachineActions entry{machine, {}};
        if (const auto owed = releasesOwed.find(machine); owed != releasesOwed.end())
        {
            entry.actions = std::move(owed->second);
            releasesOwed.erase(owed);
        }
        if (const auto machineInputs = inputs.find(machine); machineInputs != inputs.end())
        {
            const auto step = machineInputs->second.find(nextBundle);
            if (step != machineInputs->second.end())
            {
                entry.actions.insert(entry.actions.end(), step->second.begin(), step->second.end());
                machineInputs->second.erase(step);
            }
        }
        if (entry.actions.empty())
            continue;
        trackHeldButtons(entry);
        bundle.machines.push_back(std::move(entry));
    }
    ready.emplace(nextBundle, bundle);
    ++nextBundle;
    return bundle;
}

// Per machine, the RELEASE that would undo each held button: a press adds one unless already held,
// a release removes it. Press then release leaves the list empty.
void Lockstep::trackHeldButtons(const MachineActions& entry)
{
    auto& held = heldButtons[entry.machine];
    for (const Action& action : entry.actions)
    {
        const auto found = std::find_if(held.begin(), held.end(),
                                        [&action](const Action& h) { return sameButton(h, action); });
        if (action.kind == ActionKind::PRESS && found == held.end())
            held.push_back(Action{action.family, ActionKind::RELEASE, action.code});
        else if (action.kind == ActionKind::RELEASE && found != held.end())
            held.erase(found);
    }
}

// Unknown machines and repeat calls are ignored. With owedStep 20 and nextBundle 18, steps 18 and
// 19 still use what it sent; from step 20 it is dropped, and its releases go into bundle 20.
void Lockstep::removeMachine(uint8_t machine)
{
    const auto owed = owedStep.find(machine);
    if (owed == owedStep.end() || leavingAt.count(machine))
        return;
    // What it sent still counts; from its first step unsent on it is not waited for.
    leavingAt[machine] = owed->second;
    finishLeaving();
}

// Once nextBundle reaches the leave step, the machine's bookkeeping is erased and any buttons it
// still holds become releasesOwed for the next assembleStep.
void Lockstep::finishLeaving()
{
    for (auto leaving = leavingAt.begin(); leaving != leavingAt.end();)
    {
        const uint8_t machine = leaving->first;
        if (nextBundle < leaving->second)
        {
            ++leaving;
            continue;
        }
        machines.erase(machine);
        inputs.erase(machine);
        owedStep.erase(machine);
        if (const auto held = heldButtons.find(machine); held != heldButtons.end())
        {
            if (!held->second.empty())
                releasesOwed[machine] = std::move(held->second);
            heldButtons.erase(held);
        }
        leaving = leavingAt.erase(leaving);
    }
}

bool Lockstep::addBundle(const StepBundle& bundle)
{
    if (isHost() || bundle.step != nextBundle)
        return false;
    // Starting at -1 lets machine 0 come first; with entries 0, 2, 1 the third is refused, as 1 is
    // not above 2.
    int32_t previous = -1;
    for (const MachineActions& entry : bundle.machines)
    {
        // Each machine once, in ascending order, as the host assembles them.
        if (entry.machine >= MAX_MACHINES || static_cast<int32_t>(entry.machine) <= previous ||
            entry.actions.size() > MAX_ACTIONS_PER_STEP)
            return false;
        previous = entry.machine;
    }
    ready.emplace(bundle.step, bundle);
    ++nextBundle;
    return true;
}

bool Lockstep::isNextStepReady() const
{
    return ready.count(nextStep) > 0;
}

// When the step is not ready, this returns an empty bundle for nextStep without advancing;
// isNextStepReady tells the two cases apart.
StepBundle Lockstep::takeNextStep()
{
    const auto found = ready.find(nextStep);
    if (found == ready.end())
        return StepBundle{nextStep, {}};
    StepBundle bundle = std::move(found->second);
    ready.erase(found);
    ++nextStep;
    return bundle;
}

// A newer call replaces any change still pending.
void Lockstep::setDelay(uint32_t fromStep, uint8_t newDelay)
{
    delayChange = std::make_pair(fromStep, std::clamp(newDelay, MIN_DELAY, MAX_DELAY));
}
} // namespace Grimvale
