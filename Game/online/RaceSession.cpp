/*
 * Holds what host and joiner share: the link, the members, the Lockstep of a running race and the
 * hashes this machine computed. service polls the link and routes each event to the role's
 * handlers, spare copies apart. A caller runs each frame's step in order: prepareStep, then
 * takeStep only when prepareStep returned true, then submitHash with that step. While a step is
 * not ready, noteWait resends recent steps and calls the role's waiting hooks; end records only
 * the first reason the race ended.
 */
#include "online/RaceSession.h"

#include "online/NetLink.h"
#include "online/RaceHost.h"
#include "online/RaceJoiner.h"
#include "tessel/core/Assert.h"
#include "tessel/core/Clock.h"
#include "tessel/core/Log.h"

#include <algorithm>

namespace Grimvale
{
// The current session; close and the destructor clear it only while it still points at that
// session.
RaceSession* theRace = nullptr;

namespace
{
// A step waited for this long is likely held up by a datagram lost while both sides wait on each
// other, which nothing new would make good before a retransmission (ENet's first waits 500 ms):
// the latest copies go out again, and again after as long.
constexpr uint64_t RESEND_MICROSECONDS = 100'000;
// A wait this long goes to the log: more than a round trip and a resend on a poor link.
constexpr uint64_t LONG_WAIT_MICROSECONDS = 400'000;
} // namespace

std::unique_ptr<RaceSession> RaceSession::host(uint16_t port, const std::string& name)
{
    // The role is fixed at creation: a host or a joiner, never both.
    return RaceHost::create(port, name);
}

std::unique_ptr<RaceSession> RaceSession::join(const std::string& address, uint16_t port,
                                               const std::string& name, const Impairment* impairment)
{
    return RaceJoiner::create(address, port, name, impairment);
}

RaceSession::RaceSession(std::unique_ptr<NetLink> netLink, const std::string& name)
    : link(std::move(netLink)), localName(name)
{
}

RaceSession::~RaceSession()
{
    if (theRace == this)
        theRace = nullptr;
}

std::string RaceSession::defaultName(uint8_t machine)
{
    // Machine numbers start at 0 and names at 1: machine 0 is Player 1.
    return "Player " + std::to_string(machine + 1);
}

void RaceSession::close()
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
    // disconnectAll returns how many peers to wait for; the loop polls in 10 ms slices until that
    // many DISCONNECTED events arrive or CLOSE_MICROSECONDS pass. Other events during the wait are
    // not handled.
    std::size_t open = disconnectAll();
    NetEvent event;
    const uint64_t giveUpAt = tessel::nowMicroseconds() + CLOSE_MICROSECONDS;
    while (open > 0 && tessel::nowMicroseconds() < giveUpAt)
        if (link->poll(event, 10) && event.type == NetEvent::Type::DISCONNECTED)
            --open;
}

uint16_t RaceSession::getPort() const
{
    // 0 when there is no link, for example after leave.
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
    // Counts members other than machine 0: a host with three joiners has four members and gives 3.
    return members.size() - (members.count(0) ? 1 : 0);
}

void RaceSession::setWaitFor(std::size_t /*machines*/)
{
    // The role-specific calls assert when reached on the wrong role and otherwise do nothing.
    TESSEL_ASSERT(isHost() && "only the host waits for machines to join");
}

std::size_t RaceSession::getWaitFor() const
{
    TESSEL_ASSERT(isHost() && "only the host waits for machines to join");
    return 0;
}

void RaceSession::startRace(int32_t /*levelId*/, const std::string& /*fileName*/, uint8_t /*mode*/)
{
    TESSEL_ASSERT(isHost() && "only the host starts races; a joiner follows them");
}

void RaceSession::backToLobby()
{
    TESSEL_ASSERT(isHost() && "only the host ends races; a joiner follows it back");
}

void RaceSession::setOwnLevelFile(const std::string& /*file*/)
{
    TESSEL_ASSERT(!isHost() && "only a joiner races a level file of its own");
}

std::optional<StartRace> RaceSession::takeStart()
{
    TESSEL_ASSERT(!isHost() && "only a joiner is told of the host's start");
    return std::nullopt;
}

bool RaceSession::takeBackToLobby()
{
    TESSEL_ASSERT(!isHost() && "only a joiner is sent back to the lobby");
    return false;
}

void RaceSession::service()
{
    if (!link)
        return;
    NetEvent event;
    // The link is checked again on each pass, not only once before the loop.
    while (link && link->poll(event))
        handle(event);
    // Runs once per service call, even when no event came.
    afterService();
}

void RaceSession::afterService() {}

void RaceSession::handle(const NetEvent& event)
{
    switch (event.type)
    {
    case NetEvent::Type::CONNECTED:
        handleConnected(event.peer);
        return;
    case NetEvent::Type::DISCONNECTED:
        handleDisconnected(event.peer);
        return;
    case NetEvent::Type::RECEIVED:
        break;
    }
    std::string reason;
    // A message that fails to decode is counted and logged through drop; the peer stays connected.
    const auto message = decode(event.data.data(), event.data.size(), reason);
    if (!message)
    {
        drop(reason);
        return;
    }
    // Spare copies go to their own handler, which takes only the copy that is due.
    if (event.spare)
        handleSpare(event.peer, *message);
    else
        handleMessage(event.peer, *message);
}

void RaceSession::handleConnected(uint32_t /*peer*/) {}

void RaceSession::drop(const std::string& reason)
{
    ++droppedPackets;
    tessel::log("Dropped a race packet: %s", reason.c_str());
}

void RaceSession::send(uint32_t peer, const Message& message)
{
    if (link)
        link->send(peer, encode(message));
}

void RaceSession::sendStep(const Message& message)
{
    // Encoded once, sent reliably to the role's step peers and kept among the last RESENT_STEPS
    // steps, dropping the oldest.
    auto bytes = encode(message);
    for (const uint32_t peer : stepPeers())
        link->send(peer, bytes);
    recentSteps.push_back(std::move(bytes));
    if (recentSteps.size() > RESENT_STEPS)
        recentSteps.pop_front();
}

void RaceSession::sendSpareCopies(std::size_t steps)
{
    // Resends at most the last `steps` kept: with 5 kept and steps 2, first is 3, so entries 3 and
    // 4 go out.
    const std::size_t first = recentSteps.size() - std::min(steps, recentSteps.size());
    for (const uint32_t peer : stepPeers())
        for (std::size_t i = first; i < recentSteps.size(); ++i)
            link->sendSpare(peer, recentSteps[i]);
}

void RaceSession::beginRace(const StartRace& start)
{
    race = start;
    // A fresh lockstep for each race; members are marked racing only if the start lists them.
    lockstep = std::make_unique<Lockstep>(localMachine, start.machines, start.firstStep, start.delay);
    for (auto& [machine, member] : members)
        member.racing =
            std::find(start.machines.begin(), start.machines.end(), machine) != start.machines.end();
    // Per-race state is reset, so hashes, resends and waits of the previous race cannot carry
    // over.
    localHashes.clear();
    lastTakenStep.reset();
    recentSteps.clear();
    waitStart = 0;
}

void RaceSession::endRaceSteps()
{
    lockstep.reset();
    for (auto& [machine, member] : members)
        member.racing = false;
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
    // Local inputs are stamped and handed on before readiness is checked, since this machine's own
    // input may be what completes the step.
    handOnInputs(lockstep->stampLocal());
    const bool ready = lockstep->isNextStepReady();
    noteWait(ready);
    // Flushed on every call, ready or not, so stamped inputs leave this frame.
    link->flush();
    return ready;
}

void RaceSession::noteWait(bool ready)
{
    const uint64_t now = tessel::nowMicroseconds();
    // A waitStart of 0 means no wait in progress. For example: not ready at 0 ms, resends at 100
    // and 200 ms, ready at 450 ms; that wait is logged and recorded as the longest.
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
        noteReady();
        return;
    }
    if (!waitStart)
    {
        waitStart = now;
        resentAt = now;
    }
    if (now - resentAt >= RESEND_MICROSECONDS)
    {
        sendAgainWhileWaiting();
        resentAt = now;
    }
    noteStillWaiting(now - waitStart);
}

void RaceSession::noteReady() {}

void RaceSession::noteStillWaiting(uint64_t /*waited*/) {}

void RaceSession::sendAgainWhileWaiting()
{
    sendSpareCopies(RESENT_STEPS);
}

StepBundle RaceSession::takeStep()
{
    // Taken before it may run, the step would be an empty one that no other machine runs.
    TESSEL_ASSERT(lockstep && lockstep->isNextStepReady() &&
                  "a step is taken only once prepareStep allows it");
    // Recorded so submitHash can insist on hashing this very step.
    lastTakenStep = lockstep->getNextStep();
    return lockstep->takeNextStep();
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
    // A hash of any other step than the one just run would be compared with the wrong state.
    TESSEL_ASSERT(lastTakenStep == step && "only the step just taken is hashed");
    localHashes[step] = {hash, stateText};
    // localHashes is ordered by step, so the oldest steps are erased first, keeping KEPT_HASHES.
    while (localHashes.size() > KEPT_HASHES)
        localHashes.erase(localHashes.begin());
    handOnHash(step, hash);
}

const std::pair<uint64_t, std::string>* RaceSession::findLocalHash(uint32_t step) const
{
    const auto found = localHashes.find(step);
    return found != localHashes.end() ? &found->second : nullptr;
}

void RaceSession::end(Ending why, const std::string& message)
{
    // The first ending wins; later calls change nothing.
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
    // After the graceful close, the link and lockstep are dropped, so service and prepareStep do
    // nothing from then on.
    closeGracefully();
    link.reset();
    lockstep.reset();
    end(Ending::LEFT, "You left the race");
}
} // namespace Grimvale
