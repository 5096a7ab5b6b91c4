#include "online/RaceSession.h"

#include "online/ImpairedRelay.h"
#include "online/NetLink.h"
#include "tessel/core/Clock.h"
#include "tessel/core/Log.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Grimvale
{
RaceSession* theRace = nullptr;

namespace
{
constexpr float MILLISECONDS_PER_STEP = 1000.0F / 60.0F;
// This many of the latest hashes are kept to compare with hashes still on their way.
constexpr std::size_t KEPT_HASHES = 16;
constexpr uint8_t NOBODY = 255;
// Each step's input and bundle also go out as spare copies with the next few: a lost datagram is
// made good by the next one, a step later, rather than by a retransmission.
constexpr std::size_t SPARE_STEPS = 4;
// A step waited for this long is likely held up by a datagram lost while both sides wait on each
// other, which nothing new would make good before a retransmission (ENet's first waits 500 ms):
// the latest copies go out again, and again after as long.
constexpr uint64_t RESEND_MICROSECONDS = 100'000;
// As many copies are kept for that as a burst after a wait or a change of delay may hold.
constexpr std::size_t RESENT_STEPS = 2 * Lockstep::MAX_DELAY;
// A wait this long goes to the log: more than a round trip and a resend on a poor link.
constexpr uint64_t LONG_WAIT_MICROSECONDS = 400'000;

std::string defaultName(uint8_t machine)
{
    return "Player " + std::to_string(machine + 1);
}

// A level named by the host is looked up among this machine's own levels: a bare file name only.
bool isBareFileName(const std::string& name)
{
    return !name.empty() && name.size() <= 64 && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}
} // namespace

std::unique_ptr<RaceSession> RaceSession::host(uint16_t port, const std::string& name)
{
    auto link = NetLink::listen(port, MAX_MACHINES - 1);
    if (!link)
        return nullptr;
    tessel::log("Hosting a race on port %u", static_cast<unsigned>(link->getPort()));
    return std::unique_ptr<RaceSession>(new RaceSession(std::move(link), true, name));
}

std::unique_ptr<RaceSession> RaceSession::join(const std::string& address, uint16_t port,
                                               const std::string& name, const Impairment* impairment)
{
    std::unique_ptr<ImpairedRelay> relay;
    std::string target = address;
    uint16_t targetPort = port;
    if (impairment)
    {
        relay = ImpairedRelay::start(address, port, *impairment);
        if (!relay)
            return nullptr;
        target = "127.0.0.1";
        targetPort = relay->getPort();
    }
    auto link = NetLink::connect(target, targetPort);
    if (!link)
        return nullptr;
    tessel::log("Joining the race at %s:%u", address.c_str(), static_cast<unsigned>(port));
    auto session = std::unique_ptr<RaceSession>(new RaceSession(std::move(link), false, name));
    session->relay = std::move(relay);
    return session;
}

RaceSession::RaceSession(std::unique_ptr<NetLink> netLink, bool isHosting, const std::string& name)
    : link(std::move(netLink)), hosting(isHosting), localName(name)
{
    if (hosting)
    {
        if (localName.empty())
            localName = defaultName(0);
        members[0] = Member{0, localName, false};
    }
}

RaceSession::~RaceSession()
{
    if (theRace == this)
        theRace = nullptr;
    closeGracefully();
}

void RaceSession::closeGracefully()
{
    // Whatever was sent still arrives, retransmitted if need be, before the others hear that this
    // machine left: a joiner runs every step the host sent. Bounded: a peer that does not answer
    // is not waited for long.
    if (!link)
        return;
    std::size_t open = 0;
    if (hosting)
    {
        for (const auto& [peer, machine] : peerMachines)
        {
            link->disconnect(peer);
            ++open;
        }
    }
    else if (connected && !hostGone)
    {
        link->disconnect(hostPeer);
        open = 1;
    }
    NetEvent event;
    const uint64_t giveUpAt = tessel::nowMicroseconds() + CLOSE_MICROSECONDS;
    while (open > 0 && tessel::nowMicroseconds() < giveUpAt)
        if (link->poll(event, 10) && event.type == NetEvent::Type::DISCONNECTED)
            --open;
}

uint16_t RaceSession::getPort() const
{
    return link ? link->getPort() : 0;
}

uint64_t RaceSession::getBytesSent() const
{
    return link ? link->getBytesSent() : 0;
}

uint64_t RaceSession::getBytesReceived() const
{
    return link ? link->getBytesReceived() : 0;
}

std::string RaceSession::getName(uint8_t machine) const
{
    const auto found = members.find(machine);
    return found != members.end() ? found->second.name : defaultName(machine);
}

std::size_t RaceSession::getJoinedCount() const
{
    return members.size() - (members.count(0) ? 1 : 0);
}

void RaceSession::service()
{
    if (!link)
        return;
    NetEvent event;
    while (link && link->poll(event))
        handle(event);
    // The steps the host sent before it left are run first: they are the race as it was.
    if (hostGone && (!lockstep || lockstep->getReadySteps() == 0))
        end(Ending::HOST_LEFT, "The host left");
}

void RaceSession::handle(const NetEvent& event)
{
    switch (event.type)
    {
    case NetEvent::Type::CONNECTED:
        if (!hosting)
        {
            connected = true;
            hostPeer = event.peer;
            send(hostPeer, Hello{PROTOCOL_VERSION, localName});
        }
        return;
    case NetEvent::Type::DISCONNECTED:
        if (hosting)
            machineLeft(event.peer);
        else if (!connected)
            end(Ending::UNREACHABLE, "Could not reach the host");
        else
            hostGone = true;
        return;
    case NetEvent::Type::RECEIVED:
        break;
    }
    std::string reason;
    const auto message = decode(event.data.data(), event.data.size(), reason);
    if (!message)
    {
        drop(reason);
        return;
    }
    if (event.spare)
        handleSpare(event.peer, *message);
    else if (hosting)
        handleAsHost(event.peer, *message);
    else
        handleAsJoiner(*message);
}

void RaceSession::drop(const std::string& reason)
{
    ++droppedPackets;
    tessel::log("Dropped a race packet: %s", reason.c_str());
}

std::optional<uint8_t> RaceSession::machineOfPeer(uint32_t peer) const
{
    const auto found = peerMachines.find(peer);
    if (found == peerMachines.end())
        return std::nullopt;
    return found->second;
}

void RaceSession::handleAsHost(uint32_t peer, const Message& message)
{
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
    if (const auto* input = std::get_if<StepInput>(&message))
    {
        // Its spare copy may have come first.
        if (lockstep && lockstep->hasInput(*machine, input->step))
            return;
        // A joiner stamps a few steps ahead: those past the end of a race are late, not bad.
        if (!lockstep && input->step >= nextFirstStep &&
            input->step < nextFirstStep + 2 * Lockstep::MAX_DELAY)
            return;
        if (!lockstep || !lockstep->addInput(*machine, *input))
        {
            drop("input for step " + std::to_string(input->step) + " out of place from " + getName(*machine));
            return;
        }
        sendBundles(lockstep->assembleReady());
    }
    else if (const auto* hash = std::get_if<StateHash>(&message))
    {
        if (!lockstep || hash->step >= lockstep->getNextStep() + KEPT_HASHES * HASH_INTERVAL)
        {
            drop("a hash for step " + std::to_string(hash->step) + " out of place");
            return;
        }
        remoteHashes[hash->step][*machine] = hash->hash;
        checkHashes(hash->step);
    }
    else if (const auto* outOfSync = std::get_if<OutOfSync>(&message))
    {
        tessel::log("The state of %s at step %u:\n%s", getName(*machine).c_str(), outOfSync->step,
                    outOfSync->stateText.c_str());
    }
    else
    {
        drop("a message only the host sends, from " + getName(*machine));
    }
}

void RaceSession::handleSpare(uint32_t peer, const Message& message)
{
    // Only copies of starts, inputs and bundles travel spare; a copy that is not the one due (had
    // already, or after one still on its way) is simply not needed.
    if (std::get_if<StartRace>(&message) && !hosting)
    {
        handleAsJoiner(message);
        return;
    }
    if (!lockstep)
        return;
    if (const auto* input = std::get_if<StepInput>(&message); input && hosting)
    {
        const auto machine = machineOfPeer(peer);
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
        return;
    }
    if (const auto* bundle = std::get_if<StepBundle>(&message); bundle && !hosting)
    {
        if (lockstep->isBundleDue(bundle->step) && !lockstep->addBundle(*bundle))
            drop("a spare bundle of step " + std::to_string(bundle->step) + " out of place");
        return;
    }
    drop(std::string("a spare ") + messageName(message));
}

void RaceSession::welcome(uint32_t peer, const Hello& hello)
{
    if (machineOfPeer(peer))
    {
        drop("a second hello");
        return;
    }
    if (hello.version != PROTOCOL_VERSION)
    {
        tessel::log("Refused a machine of version %u: this host runs version %u", hello.version,
                    PROTOCOL_VERSION);
        send(peer, Refusal{PROTOCOL_VERSION, "version"});
        link->disconnect(peer);
        return;
    }
    uint8_t machine = 1;
    while (machine < MAX_MACHINES && members.count(machine))
        ++machine;
    if (machine >= MAX_MACHINES)
    {
        send(peer, Refusal{PROTOCOL_VERSION, "The race is full"});
        link->disconnect(peer);
        return;
    }
    const std::string name = hello.name.empty() ? defaultName(machine) : hello.name;
    peerMachines[peer] = machine;
    members[machine] = Member{machine, name, false};
    tessel::log("%s joined from %s as machine %u", name.c_str(), link->describePeer(peer).c_str(), machine);
    send(peer, Welcome{machine, delay});
    notices.push_back(name + " joined");
    sendRoster();
}

void RaceSession::machineLeft(uint32_t peer)
{
    const auto machine = machineOfPeer(peer);
    if (!machine)
        return;
    const std::string name = getName(*machine);
    const bool wasRacing = members[*machine].racing;
    peerMachines.erase(peer);
    members.erase(*machine);
    tessel::log("%s left", name.c_str());
    notices.push_back(name + " left the race");
    if (wasRacing && lockstep)
    {
        // The others go on: its buttons are released at the next step assembled.
        lockstep->removeMachine(*machine);
        sendToJoiners(MachineLeft{*machine, lockstep->getNextStep()}, true);
        sendBundles(lockstep->assembleReady());
    }
    sendRoster();
}

void RaceSession::sendRoster()
{
    Roster roster;
    for (const auto& [machine, member] : members)
        roster.machines.emplace_back(machine, member.name);
    sendToJoiners(roster, false);
}

void RaceSession::handleAsJoiner(const Message& message)
{
    if (const auto* welcome = std::get_if<Welcome>(&message))
    {
        localMachine = welcome->machine;
        delay = welcome->delay;
        welcomed = true;
        tessel::log("Joined the race as machine %u", localMachine);
    }
    else if (const auto* refusal = std::get_if<Refusal>(&message))
    {
        end(Ending::REFUSED, refusal->hostVersion != PROTOCOL_VERSION
                                 ? "This game is version " + std::to_string(PROTOCOL_VERSION) +
                                       ", the host runs " + std::to_string(refusal->hostVersion)
                                 : refusal->reason);
    }
    else if (const auto* roster = std::get_if<Roster>(&message))
    {
        std::map<uint8_t, Member> updated;
        for (const auto& [machine, name] : roster->machines)
            updated[machine] = Member{machine, name, members.count(machine) && members[machine].racing};
        members = std::move(updated);
    }
    else if (const auto* start = std::get_if<StartRace>(&message))
    {
        // The start travels twice (reliable and spare): the second copy, or one of a race over, is
        // old; a spare one that overtook the welcome waits for the reliable one behind it.
        if (!welcomed || (lockstep && race.firstStep == start->firstStep) || start->firstStep < nextFirstStep)
            return;
        if (!isBareFileName(start->fileName))
        {
            drop("a level named \"" + start->fileName + "\", not a bare file name");
            return;
        }
        if (std::find(start->machines.begin(), start->machines.end(), localMachine) != start->machines.end())
        {
            beginRace(*start);
            pendingStart = *start;
            if (!ownLevelFile.empty())
                pendingStart->fileName = ownLevelFile;
        }
    }
    else if (const auto* bundle = std::get_if<StepBundle>(&message))
    {
        if (lockstep && lockstep->hasBundle(bundle->step))
            return;
        if (!lockstep || !lockstep->addBundle(*bundle))
            drop("the bundle of step " + std::to_string(bundle->step) + " out of place");
    }
    else if (const auto* change = std::get_if<DelayChange>(&message))
    {
        if (lockstep)
            lockstep->setDelay(change->fromStep, change->delay);
    }
    else if (const auto* waiting = std::get_if<Waiting>(&message))
    {
        awaited = waiting->machine == NOBODY ? std::nullopt : std::optional<uint8_t>(waiting->machine);
    }
    else if (const auto* left = std::get_if<MachineLeft>(&message))
    {
        notices.push_back(getName(left->machine) + " left the race");
    }
    else if (const auto* back = std::get_if<BackToLobby>(&message))
    {
        // The steps up to the host's return are still on their way or waiting to run: the race
        // ends here when this machine's scene reaches that step itself.
        nextFirstStep = back->step;
        pendingLobby = true;
    }
    else if (const auto* outOfSync = std::get_if<OutOfSync>(&message))
    {
        tessel::log("The host's state at step %u:\n%s", outOfSync->step, outOfSync->stateText.c_str());
        const auto own = localHashes.find(outOfSync->step);
        const std::string text = own != localHashes.end() ? own->second.second : std::string("(not kept)");
        tessel::log("This machine's state at step %u:\n%s", outOfSync->step, text.c_str());
        send(hostPeer, OutOfSync{outOfSync->step, text});
        link->flush();
        end(Ending::OUT_OF_SYNC, "Out of sync at step " + std::to_string(outOfSync->step));
    }
    else
    {
        drop("a message only joiners send");
    }
}

void RaceSession::send(uint32_t peer, const Message& message)
{
    if (link)
        link->send(peer, encode(message));
}

void RaceSession::sendToJoiners(const Message& message, bool racingOnly)
{
    const auto bytes = encode(message);
    for (const auto& [peer, machine] : peerMachines)
        if (!racingOnly || members[machine].racing)
            link->send(peer, bytes);
}

void RaceSession::sendBundles(const std::vector<StepBundle>& bundles)
{
    for (const StepBundle& bundle : bundles)
        sendStep(bundle);
    if (!bundles.empty())
        sendSpareCopies(SPARE_STEPS);
}

std::vector<uint32_t> RaceSession::stepPeers() const
{
    if (!hosting)
        return {hostPeer};
    std::vector<uint32_t> peers;
    for (const auto& [peer, machine] : peerMachines)
        if (const auto member = members.find(machine); member != members.end() && member->second.racing)
            peers.push_back(peer);
    return peers;
}

void RaceSession::sendStep(const Message& message)
{
    auto bytes = encode(message);
    for (const uint32_t peer : stepPeers())
        link->send(peer, bytes);
    recentSteps.push_back(std::move(bytes));
    if (recentSteps.size() > RESENT_STEPS)
        recentSteps.pop_front();
}

void RaceSession::sendSpareCopies(std::size_t steps)
{
    const std::size_t first = recentSteps.size() - std::min(steps, recentSteps.size());
    for (const uint32_t peer : stepPeers())
        for (std::size_t i = first; i < recentSteps.size(); ++i)
            link->sendSpare(peer, recentSteps[i]);
}

void RaceSession::resendStart()
{
    // A joiner not heard from since the start may not have it: the start travels in the same
    // datagram as its spare copy, and one loss takes both.
    if (!hosting || !lockstep)
        return;
    for (const auto& [peer, machine] : peerMachines)
        if (members[machine].racing && !lockstep->hasInput(machine, race.firstStep))
            link->sendSpare(peer, encode(race));
}

void RaceSession::startRace(int32_t levelId, const std::string& fileName, uint8_t mode)
{
    if (!hosting)
        return;
    StartRace start;
    start.levelId = levelId;
    start.fileName = fileName;
    start.mode = mode;
    start.firstStep = nextFirstStep;
    start.delay = delay;
    for (auto& [machine, member] : members)
    {
        member.racing = true;
        start.machines.push_back(machine);
    }
    beginRace(start);
    sendToJoiners(start, true);
    // A lost start would hold everyone up by a retransmission: a spare copy goes along.
    const auto bytes = encode(start);
    for (const auto& [peer, machine] : peerMachines)
        link->sendSpare(peer, bytes);
    link->flush();
    tessel::log("Race on %s started with %u machines at step %u", fileName.c_str(),
                static_cast<unsigned>(start.machines.size()), start.firstStep);
}

void RaceSession::beginRace(const StartRace& start)
{
    race = start;
    lockstep = std::make_unique<Lockstep>(localMachine, start.machines, start.firstStep, start.delay);
    for (auto& [machine, member] : members)
        member.racing =
            std::find(start.machines.begin(), start.machines.end(), machine) != start.machines.end();
    localHashes.clear();
    remoteHashes.clear();
    recentSteps.clear();
    waitStart = 0;
}

void RaceSession::backToLobby()
{
    if (!hosting || !lockstep)
        return;
    nextFirstStep = lockstep->getNextStep();
    sendToJoiners(BackToLobby{nextFirstStep}, true);
    link->flush();
    lockstep.reset();
    for (auto& [machine, member] : members)
        member.racing = false;
}

void RaceSession::endRaceSteps()
{
    lockstep.reset();
    for (auto& [machine, member] : members)
        member.racing = false;
}

std::optional<StartRace> RaceSession::takeStart()
{
    auto start = std::move(pendingStart);
    pendingStart.reset();
    return start;
}

bool RaceSession::takeBackToLobby()
{
    const bool back = pendingLobby;
    pendingLobby = false;
    return back;
}

void RaceSession::queueLocal(const Action& action)
{
    if (lockstep)
        lockstep->queueLocal(action);
}

bool RaceSession::prepareStep()
{
    if (!lockstep || ending != Ending::NONE)
        return false;
    const auto stamped = lockstep->stampLocal();
    for (const StepInput& input : stamped)
    {
        if (hosting)
        {
            lockstep->addInput(localMachine, input);
            continue;
        }
        sendStep(input);
    }
    if (!hosting && !stamped.empty())
        sendSpareCopies(SPARE_STEPS);
    if (hosting)
    {
        sendBundles(lockstep->assembleReady());
        chooseDelay();
    }
    const bool ready = lockstep->isNextStepReady();
    noteWait(ready);
    link->flush();
    return ready;
}

void RaceSession::noteWait(bool ready)
{
    const uint64_t now = tessel::nowMicroseconds();
    if (ready)
    {
        if (waitStart)
        {
            longestWait = std::max(longestWait, now - waitStart);
            if (now - waitStart >= LONG_WAIT_MICROSECONDS)
                tessel::log("The race waited %u ms for step %u",
                            static_cast<unsigned>((now - waitStart) / 1000), lockstep->getNextStep());
        }
        waitStart = 0;
        if (hosting && announcedAwaited)
        {
            sendToJoiners(Waiting{NOBODY}, true);
            announcedAwaited.reset();
        }
        return;
    }
    if (!waitStart)
    {
        waitStart = now;
        resentAt = now;
    }
    if (now - resentAt >= RESEND_MICROSECONDS)
    {
        resendStart();
        sendSpareCopies(RESENT_STEPS);
        resentAt = now;
    }
    if (!hosting || now - waitStart < STALL_MICROSECONDS)
        return;
    // The host knows whom the race waits for; the joiners learn it from the host.
    awaited = lockstep->getAwaitedMachine();
    if (awaited && awaited != announcedAwaited)
    {
        sendToJoiners(Waiting{*awaited}, true);
        announcedAwaited = awaited;
    }
}

StepBundle RaceSession::takeStep()
{
    return lockstep ? lockstep->takeNextStep() : StepBundle{};
}

std::string RaceSession::getWaitingLine() const
{
    if (!lockstep || !waitStart || tessel::nowMicroseconds() - waitStart < STALL_MICROSECONDS)
        return {};
    // A joiner that was not told whom the race waits for waits for the host.
    const uint8_t machine = awaited ? *awaited : 0;
    return "Waiting for " + getName(machine) + "\xE2\x80\xA6";
}

std::vector<std::string> RaceSession::takeNotices()
{
    std::vector<std::string> taken(notices.begin(), notices.end());
    notices.clear();
    return taken;
}

void RaceSession::submitHash(uint32_t step, uint64_t hash, const std::string& stateText)
{
    localHashes[step] = {hash, stateText};
    while (localHashes.size() > KEPT_HASHES)
        localHashes.erase(localHashes.begin());
    if (!hosting)
    {
        send(hostPeer, StateHash{step, hash});
        return;
    }
    checkHashes(step);
}

void RaceSession::checkHashes(uint32_t step)
{
    const auto own = localHashes.find(step);
    const auto others = remoteHashes.find(step);
    if (own == localHashes.end() || others == remoteHashes.end())
        return;
    for (const auto& [machine, hash] : others->second)
        if (hash != own->second.first)
        {
            goOutOfSync(step, getName(machine));
            return;
        }
    remoteHashes.erase(others);
}

void RaceSession::goOutOfSync(uint32_t step, const std::string& otherName)
{
    if (ending != Ending::NONE)
        return;
    const auto own = localHashes.find(step);
    const std::string text = own != localHashes.end() ? own->second.second : std::string("(not kept)");
    tessel::log("Out of sync at step %u: %s differs from the host", step, otherName.c_str());
    tessel::log("The host's state at step %u:\n%s", step, text.c_str());
    sendToJoiners(OutOfSync{step, text}, true);
    link->flush();
    end(Ending::OUT_OF_SYNC, "Out of sync at step " + std::to_string(step));
}

void RaceSession::chooseDelay()
{
    // Measured once every agreement check: enough steps to cover the slowest round trip.
    const uint32_t step = lockstep->getNextStep();
    if (step % HASH_INTERVAL != 0 || step == delayCheckedAt)
        return;
    delayCheckedAt = step;
    uint32_t slowest = 0;
    for (const auto& [peer, machine] : peerMachines)
        if (members[machine].racing)
            slowest = std::max(slowest, link->roundTripMilliseconds(peer));
    const auto wanted = static_cast<uint8_t>(
        std::clamp<int>(static_cast<int>(std::ceil(static_cast<float>(slowest) / MILLISECONDS_PER_STEP)) + 1,
                        Lockstep::MIN_DELAY, Lockstep::MAX_DELAY));
    if (wanted == delay)
        return;
    // Far enough ahead that every joiner hears of it before it stamps that step.
    const uint32_t fromStep = step + 2 * Lockstep::MAX_DELAY;
    tessel::log("The race's input delay goes from %u to %u steps at step %u (round trip %u ms)", delay,
                wanted, fromStep, slowest);
    lockstep->setDelay(fromStep, wanted);
    delay = wanted;
    sendToJoiners(DelayChange{fromStep, wanted}, true);
}

void RaceSession::end(Ending why, const std::string& message)
{
    if (ending != Ending::NONE)
        return;
    ending = why;
    endingMessage = message;
    tessel::log("The race ended: %s", message.c_str());
}

void RaceSession::leave()
{
    if (!link)
        return;
    closeGracefully();
    link.reset();
    lockstep.reset();
    end(Ending::LEFT, "You left the race");
}
} // namespace Grimvale
