#include "online/RaceJoiner.h"

#include "online/ImpairedRelay.h"
#include "online/NetLink.h"
#include "tessel/core/Log.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
// A level named by the host is looked up among this machine's own levels: a bare file name only.
bool isBareFileName(const std::string& name)
{
    return !name.empty() && name.size() <= 64 && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}
} // namespace

std::unique_ptr<RaceJoiner> RaceJoiner::create(const std::string& address, uint16_t port,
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
    auto joiner = std::unique_ptr<RaceJoiner>(new RaceJoiner(std::move(link), name));
    joiner->relay = std::move(relay);
    return joiner;
}

RaceJoiner::RaceJoiner(std::unique_ptr<NetLink> netLink, const std::string& name)
    : RaceSession(std::move(netLink), name)
{
}

RaceJoiner::~RaceJoiner()
{
    close();
}

std::size_t RaceJoiner::disconnectAll()
{
    if (!connected || hostGone)
        return 0;
    link->disconnect(hostPeer);
    return 1;
}

void RaceJoiner::handleConnected(uint32_t peer)
{
    connected = true;
    hostPeer = peer;
    send(hostPeer, Hello{PROTOCOL_VERSION, localName});
}

void RaceJoiner::handleDisconnected(uint32_t /*peer*/)
{
    if (!connected)
        end(Ending::UNREACHABLE, "Could not reach the host");
    else
        hostGone = true;
}

void RaceJoiner::afterService()
{
    // The steps the host sent before it left are run first: they are the race as it was.
    if (hostGone && (!lockstep || lockstep->getReadySteps() == 0))
        end(Ending::HOST_LEFT, "The host left");
}

void RaceJoiner::handleMessage(uint32_t /*peer*/, const Message& message)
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
        refused(*refusal);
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
        handleStart(*start);
    }
    else if (const auto* bundle = std::get_if<StepBundle>(&message))
    {
        handleBundle(*bundle);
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
        handleOutOfSync(*outOfSync);
    }
    else
    {
        drop("a message only joiners send");
    }
}

void RaceJoiner::refused(const Refusal& refusal)
{
    end(Ending::REFUSED, refusal.hostVersion != PROTOCOL_VERSION
                             ? "This game is version " + std::to_string(PROTOCOL_VERSION) +
                                   ", the host runs " + std::to_string(refusal.hostVersion)
                             : refusal.reason);
}

void RaceJoiner::handleStart(const StartRace& start)
{
    // The start travels twice (reliable and spare): the second copy, or one of a race over, is
    // old; a spare one that overtook the welcome waits for the reliable one behind it.
    if (!welcomed || (lockstep && race.firstStep == start.firstStep) || start.firstStep < nextFirstStep)
        return;
    if (!isBareFileName(start.fileName))
    {
        drop("a level named \"" + start.fileName + "\", not a bare file name");
        return;
    }
    if (std::find(start.machines.begin(), start.machines.end(), localMachine) == start.machines.end())
        return;
    beginRace(start);
    pendingStart = start;
    if (!ownLevelFile.empty())
        pendingStart->fileName = ownLevelFile;
}

void RaceJoiner::handleBundle(const StepBundle& bundle)
{
    if (lockstep && lockstep->hasBundle(bundle.step))
        return;
    if (!lockstep || !lockstep->addBundle(bundle))
        drop("the bundle of step " + std::to_string(bundle.step) + " out of place");
}

void RaceJoiner::handleOutOfSync(const OutOfSync& outOfSync)
{
    tessel::log("The host's state at step %u:\n%s", outOfSync.step, outOfSync.stateText.c_str());
    const auto* own = findLocalHash(outOfSync.step);
    const std::string text = own ? own->second : std::string("(not kept)");
    tessel::log("This machine's state at step %u:\n%s", outOfSync.step, text.c_str());
    send(hostPeer, OutOfSync{outOfSync.step, text});
    link->flush();
    end(Ending::OUT_OF_SYNC, "Out of sync at step " + std::to_string(outOfSync.step));
}

void RaceJoiner::handleSpare(uint32_t peer, const Message& message)
{
    // Only copies of starts and bundles come spare from the host; a copy that is not the one due
    // (had already, or after one still on its way) is simply not needed.
    if (std::get_if<StartRace>(&message))
    {
        handleMessage(peer, message);
        return;
    }
    if (!lockstep)
        return;
    if (const auto* bundle = std::get_if<StepBundle>(&message))
    {
        if (lockstep->isBundleDue(bundle->step) && !lockstep->addBundle(*bundle))
            drop("a spare bundle of step " + std::to_string(bundle->step) + " out of place");
        return;
    }
    drop(std::string("a spare ") + messageName(message));
}

void RaceJoiner::handOnInputs(const std::vector<StepInput>& stamped)
{
    for (const StepInput& input : stamped)
        sendStep(input);
    if (!stamped.empty())
        sendSpareCopies(SPARE_STEPS);
}

void RaceJoiner::handOnHash(uint32_t step, uint64_t hash)
{
    send(hostPeer, StateHash{step, hash});
}

std::optional<StartRace> RaceJoiner::takeStart()
{
    auto start = std::move(pendingStart);
    pendingStart.reset();
    return start;
}

bool RaceJoiner::takeBackToLobby()
{
    const bool back = pendingLobby;
    pendingLobby = false;
    return back;
}
} // namespace Grimvale
