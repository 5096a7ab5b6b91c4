/*
 * Runs the host side of an online race, where this machine is always machine 0. Peers become
 * machines in welcome. Each machine's inputs go into the Lockstep, and every step it assembles
 * goes back to the racing joiners through sendBundles. Joiners' hashes wait in remoteHashes until
 * checkHashes can compare them with the host's own; a mismatch ends the race for everyone. While a
 * race runs, chooseDelay re-tunes the input delay from round trips, and the noteWait hooks tell
 * joiners whom a stalled race waits for.
 */
#include "online/RaceHost.h"

#include "online/NetLink.h"
#include "tessel/core/Assert.h"
#include "tessel/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Grimvale
{
namespace
{
// One step in milliseconds at 60 steps a second, used to turn a round trip into a count of steps.
constexpr float MILLISECONDS_PER_STEP = 1000.0F / 60.0F;
} // namespace

std::unique_ptr<RaceHost> RaceHost::create(uint16_t port, const std::string& name)
{
    // Listens for MAX_MACHINES - 1 peers, since machine 0 is the host itself; a port that cannot
    // be opened yields nullptr.
    auto link = NetLink::listen(port, MAX_MACHINES - 1);
    if (!link)
        return nullptr;
    tessel::log("Hosting a race on port %u", static_cast<unsigned>(link->getPort()));
    return std::unique_ptr<RaceHost>(new RaceHost(std::move(link), name));
}

RaceHost::RaceHost(std::unique_ptr<NetLink> netLink, const std::string& name)
    : RaceSession(std::move(netLink), name)
{
    // With no name given the host becomes defaultName(0); it is not racing until startRace marks
    // it.
    if (localName.empty())
        localName = defaultName(0);
    members[0] = Member{0, localName, false};
}

RaceHost::~RaceHost()
{
    // Disconnects every joiner and waits briefly, so steps already sent can still arrive.
    close();
}

std::size_t RaceHost::disconnectAll()
{
    // Only welcomed peers are in peerMachines, so peers that never said hello are neither
    // disconnected here nor counted; closeGracefully counts the returned number down as their
    // disconnect events arrive.
    for (const auto& [peer, machine] : peerMachines)
        link->disconnect(peer);
    return peerMachines.size();
}

std::optional<uint8_t> RaceHost::machineOfPeer(uint32_t peer) const
{
    // A peer that has not been welcomed has no entry and gives an empty result.
    const auto found = peerMachines.find(peer);
    if (found == peerMachines.end())
        return std::nullopt;
    return found->second;
}

void RaceHost::handleDisconnected(uint32_t peer)
{
    machineLeft(peer);
}

void RaceHost::handleMessage(uint32_t peer, const Message& message)
{
    // A hello is the only message accepted from an unknown peer; every other message needs the
    // machine number welcome gives.
    if (const auto* hello = std::get_if<Hello>(&message))
    {
        welcome(peer, *hello);
        return;
    }
    const auto machine = machineOfPeer(peer);
    if (!machine)
    {
        drop("a message from a machine that has not said hello");
        return;
    }
    // An OutOfSync from a joiner carries that joiner's state text and is only logged here.
    if (const auto* input = std::get_if<StepInput>(&message))
        handleInput(*machine, *input);
    else if (const auto* hash = std::get_if<StateHash>(&message))
        handleHash(*machine, *hash);
    else if (const auto* outOfSync = std::get_if<OutOfSync>(&message))
        tessel::log("The state of %s at step %u:\n%s", getName(*machine).c_str(), outOfSync->step,
                    outOfSync->stateText.c_str());
    else
        drop("a message only the host sends, from " + getName(*machine));
}

void RaceHost::handleInput(uint8_t machine, const StepInput& input)
{
    // Its spare copy may have come first.
    if (lockstep && lockstep->hasInput(machine, input.step))
        return;
    // A joiner stamps a few steps ahead: those past the end of a race are late, not bad.
    if (!lockstep && input.step >= nextFirstStep && input.step < nextFirstStep + 2 * Lockstep::MAX_DELAY)
        return;
    // Input with no race running, or input addInput rejects, is dropped; accepted input may
    // complete steps, which go out at once as bundles.
    if (!lockstep || !lockstep->addInput(machine, input))
    {
        drop("input for step " + std::to_string(input.step) + " out of place from " + getName(machine));
        return;
    }
    sendBundles(lockstep->assembleReady());
}

void RaceHost::handleHash(uint8_t machine, const StateHash& hash)
{
    // Accepts hashes up to KEPT_HASHES * HASH_INTERVAL steps past the next step, which bounds how
    // many steps remoteHashes can hold.
    if (!lockstep || hash.step >= lockstep->getNextStep() + KEPT_HASHES * HASH_INTERVAL)
    {
        drop("a hash for step " + std::to_string(hash.step) + " out of place");
        return;
    }
    // Keyed by step and machine, so a repeated hash overwrites the earlier one instead of adding
    // to it.
    remoteHashes[hash.step][machine] = hash.hash;
    checkHashes(hash.step);
}

void RaceHost::handleSpare(uint32_t peer, const Message& message)
{
    // Only copies of inputs come spare from joiners; a copy that is not the one due (had already,
    // or after one still on its way) is simply not needed.
    if (!lockstep)
        return;
    // Only StepInput is expected spare from a joiner; any other spare message is dropped.
    const auto* input = std::get_if<StepInput>(&message);
    if (!input)
    {
        drop(std::string("a spare ") + messageName(message));
        return;
    }
    const auto machine = machineOfPeer(peer);
    // A spare input from a welcomed machine that is not the one due is ignored without being
    // counted as dropped.
    if (machine && lockstep->isInputDue(*machine, input->step))
    {
        if (lockstep->addInput(*machine, *input))
            sendBundles(lockstep->assembleReady());
        else
            drop("a spare input for step " + std::to_string(input->step) + " out of place");
    }
    else if (!machine)
    {
        drop("a spare input from a machine that has not said hello");
    }
}

void RaceHost::welcome(uint32_t peer, const Hello& hello)
{
    // A peer already mapped to a machine is not welcomed twice.
    if (machineOfPeer(peer))
    {
        drop("a second hello");
        return;
    }
    if (hello.version != PROTOCOL_VERSION)
    {
        tessel::log("Refused a machine of version %u: this host runs version %u", hello.version,
                    PROTOCOL_VERSION);
        // The refusal carries the host's version, so the joiner can report both versions before
        // the disconnect.
        send(peer, Refusal{PROTOCOL_VERSION, "version"});
        link->disconnect(peer);
        return;
    }
    // Takes the lowest free machine number from 1 upward, so numbers freed by leavers are reused:
    // with members 0, 1 and 3, the joiner becomes machine 2.
    uint8_t machine = 1;
    while (machine < MAX_MACHINES && members.count(machine))
        ++machine;
    if (machine >= MAX_MACHINES)
    {
        send(peer, Refusal{PROTOCOL_VERSION, "The race is full"});
        link->disconnect(peer);
        return;
    }
    // An empty name becomes the default for the machine: machine 2 is named Player 3.
    const std::string name = hello.name.empty() ? defaultName(machine) : hello.name;
    peerMachines[peer] = machine;
    members[machine] = Member{machine, name, false};
    tessel::log("%s joined from %s as machine %u", name.c_str(), link->describePeer(peer).c_str(), machine);
    // The welcome carries the current delay; the newcomer stays out of any running race until the
    // next startRace.
    send(peer, Welcome{machine, delay});
    notices.push_back(name + " joined");
    sendRoster();
}

void RaceHost::machineLeft(uint32_t peer)
{
    const auto machine = machineOfPeer(peer);
    if (!machine)
        return;
    const std::string name = getName(*machine);
    // Read before the erase below removes the member.
    const bool wasRacing = members[*machine].racing;
    peerMachines.erase(peer);
    members.erase(*machine);
    tessel::log("%s left", name.c_str());
    notices.push_back(name + " left the race");
    if (wasRacing && lockstep)
    {
        // The others go on: its buttons are released at the next step assembled.
        lockstep->removeMachine(*machine);
        // Only racing joiners are told, along with the step from which the machine is gone;
        // bundles ready after the removal are sent at once.
        sendToJoiners(MachineLeft{*machine, lockstep->getNextStep()}, true);
        sendBundles(lockstep->assembleReady());
    }
    // Every joiner gets the new roster, whether racing or not.
    sendRoster();
}

void RaceHost::sendRoster()
{
    Roster roster;
    // Every member goes in, the host included, racing or not.
    for (const auto& [machine, member] : members)
        roster.machines.emplace_back(machine, member.name);
    sendToJoiners(roster, false);
}

void RaceHost::sendToJoiners(const Message& message, bool racingOnly)
{
    // Encoded once for all peers and sent reliably; racingOnly skips joiners waiting in the lobby
    // while a race runs.
    const auto bytes = encode(message);
    for (const auto& [peer, machine] : peerMachines)
        if (!racingOnly || members[machine].racing)
            link->send(peer, bytes);
}

void RaceHost::sendBundles(const std::vector<StepBundle>& bundles)
{
    // Each bundle goes through sendStep, which keeps it for resends; then the last SPARE_STEPS
    // kept steps go again as spare copies, so one lost datagram need not wait for a
    // retransmission.
    for (const StepBundle& bundle : bundles)
        sendStep(bundle);
    if (!bundles.empty())
        sendSpareCopies(SPARE_STEPS);
}

std::vector<uint32_t> RaceHost::stepPeers() const
{
    std::vector<uint32_t> peers;
    // Steps go only to racing joiners, so a peer welcomed mid-race gets none.
    for (const auto& [peer, machine] : peerMachines)
        if (const auto member = members.find(machine); member != members.end() && member->second.racing)
            peers.push_back(peer);
    return peers;
}

void RaceHost::resendStart()
{
    // A joiner not heard from since the start may not have it: the start travels in the same
    // datagram as its spare copy, and one loss takes both.
    if (!lockstep)
        return;
    // A joiner with an input already recorded at race.firstStep has clearly received the start and
    // is skipped.
    for (const auto& [peer, machine] : peerMachines)
        if (members[machine].racing && !lockstep->hasInput(machine, race.firstStep))
            link->sendSpare(peer, encode(race));
}

void RaceHost::startRace(int32_t levelId, const std::string& fileName, uint8_t mode)
{
    // The steps of a race still running would be counted twice.
    TESSEL_ASSERT(!lockstep && "a race starts only once the last one is back in the lobby");
    StartRace start;
    start.levelId = levelId;
    start.fileName = fileName;
    start.mode = mode;
    start.firstStep = nextFirstStep;
    start.delay = delay;
    // Every current member races, so the machines list is the whole roster.
    for (auto& [machine, member] : members)
    {
        member.racing = true;
        start.machines.push_back(machine);
    }
    beginRace(start);
    // Hashes of the previous race are cleared so they cannot be compared with this race's steps.
    remoteHashes.clear();
    sendToJoiners(start, true);
    // A lost start would hold everyone up by a retransmission: a spare copy goes along.
    const auto bytes = encode(start);
    // Every welcomed peer is a member and so racing now; each also gets the spare copy next to the
    // reliable one.
    for (const auto& [peer, machine] : peerMachines)
        link->sendSpare(peer, bytes);
    // Flushed now rather than waiting for the next step's traffic.
    link->flush();
    tessel::log("Race on %s started with %u machines at step %u", fileName.c_str(),
                static_cast<unsigned>(start.machines.size()), start.firstStep);
}

void RaceHost::backToLobby()
{
    if (!lockstep)
        return;
    // The next race numbers its steps on from where this one stopped; joiners get this step to end
    // at the same point, and later starts below it are ignored by them.
    nextFirstStep = lockstep->getNextStep();
    sendToJoiners(BackToLobby{nextFirstStep}, true);
    // Flushed before endRaceSteps drops the lockstep, so the return leaves at once.
    link->flush();
    endRaceSteps();
}

void RaceHost::handOnInputs(const std::vector<StepInput>& stamped)
{
    // The host's own inputs go straight into the lockstep instead of over the link; any step they
    // complete is bundled and sent.
    for (const StepInput& input : stamped)
        lockstep->addInput(localMachine, input);
    sendBundles(lockstep->assembleReady());
    chooseDelay();
}

void RaceHost::handOnHash(uint32_t step, uint64_t /*hash*/)
{
    // The host does not send its own hash; it only checks it against joiners' hashes already
    // stored for that step.
    checkHashes(step);
}

void RaceHost::checkHashes(uint32_t step)
{
    const auto* own = findLocalHash(step);
    const auto others = remoteHashes.find(step);
    // Nothing happens until both sides are present, so whichever hash arrives second triggers the
    // comparison.
    if (!own || others == remoteHashes.end())
        return;
    for (const auto& [machine, hash] : others->second)
        if (hash != own->first)
        {
            goOutOfSync(step, getName(machine));
            return;
        }
    // Once every stored hash matches, the entry is removed; a hash that arrives later for this
    // step starts a new entry.
    remoteHashes.erase(others);
}

void RaceHost::goOutOfSync(uint32_t step, const std::string& otherName)
{
    // Only the first mismatch is reported; later ones find the race already ended.
    if (getEnding() != Ending::NONE)
        return;
    const auto* own = findLocalHash(step);
    // The host's state text may already have been pruned from localHashes.
    const std::string text = own ? own->second : std::string("(not kept)");
    tessel::log("Out of sync at step %u: %s differs from the host", step, otherName.c_str());
    tessel::log("The host's state at step %u:\n%s", step, text.c_str());
    // Racing joiners receive the host's state and the step, and the flush sends it before the race
    // ends here.
    sendToJoiners(OutOfSync{step, text}, true);
    link->flush();
    end(Ending::OUT_OF_SYNC, "Out of sync at step " + std::to_string(step));
}

void RaceHost::chooseDelay()
{
    // Measured once every agreement check: enough steps to cover the slowest round trip.
    const uint32_t step = lockstep->getNextStep();
    // Runs once per HASH_INTERVAL steps; delayCheckedAt stops repeats when prepareStep is called
    // again for the same step while waiting.
    if (step % HASH_INTERVAL != 0 || step == delayCheckedAt)
        return;
    delayCheckedAt = step;
    uint32_t slowest = 0;
    for (const auto& [peer, machine] : peerMachines)
        if (members[machine].racing)
            slowest = std::max(slowest, link->roundTripMilliseconds(peer));
    // Steps covering the slowest round trip, plus one, kept within the Lockstep bounds: a 40 ms
    // round trip gives 40 / 16.67 = 2.4, rounded up to 3, plus 1 = 4 steps.
    const auto wanted = static_cast<uint8_t>(
        std::clamp<int>(static_cast<int>(std::ceil(static_cast<float>(slowest) / MILLISECONDS_PER_STEP)) + 1,
                        Lockstep::MIN_DELAY, Lockstep::MAX_DELAY));
    if (wanted == delay)
        return;
    // Far enough ahead that every joiner hears of it before it stamps that step.
    const uint32_t fromStep = step + 2 * Lockstep::MAX_DELAY;
    tessel::log("The race's input delay goes from %u to %u steps at step %u (round trip %u ms)", delay,
                wanted, fromStep, slowest);
    // The host's lockstep and the joiners switch at the same fromStep.
    lockstep->setDelay(fromStep, wanted);
    delay = wanted;
    sendToJoiners(DelayChange{fromStep, wanted}, true);
}

void RaceHost::noteReady()
{
    if (!announcedAwaited)
        return;
    // NOBODY tells joiners the wait is over; it is sent only if a machine was announced.
    sendToJoiners(Waiting{NOBODY}, true);
    announcedAwaited.reset();
}

void RaceHost::noteStillWaiting(uint64_t waited)
{
    if (waited < STALL_MICROSECONDS)
        return;
    // The host knows whom the race waits for; the joiners learn it from the host.
    awaited = lockstep->getAwaitedMachine();
    if (awaited && awaited != announcedAwaited)
    {
        sendToJoiners(Waiting{*awaited}, true);
        announcedAwaited = awaited;
    }
}

void RaceHost::sendAgainWhileWaiting()
{
    // The host also resends the start, then the recent steps as the base does.
    resendStart();
    RaceSession::sendAgainWhileWaiting();
}
} // namespace Grimvale
