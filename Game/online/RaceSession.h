#pragma once

#include "online/Lockstep.h"
#include "online/Protocol.h"
#include "tessel/core/Noncopyable.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Grimvale
{
class ImpairedRelay;
class NetLink;
struct Impairment;
struct NetEvent;

// This machine's part in an online race: the link to the other machines, who is in, and the
// lockstep of the race being run. The host (machine 0) lets up to seven machines join, starts
// races on a level, gathers every machine's presses step by step and referees the agreement
// checks; a joiner follows. The scenes drive it: each frame the race is serviced once, and the
// game scene runs a step only when the lockstep holds every machine's input for it.
class RaceSession : public tessel::Noncopyable
{
public:
    // The agreement check: every machine hashes its simulation after every this many steps.
    static constexpr uint32_t HASH_INTERVAL = 60;
    // A race that waits this long for a step says for whom.
    static constexpr uint64_t STALL_MICROSECONDS = 3'000'000;
    // The longest a machine that leaves waits for the others to take what it sent.
    static constexpr uint64_t CLOSE_MICROSECONDS = 2'000'000;

    enum class Ending
    {
        NONE,
        UNREACHABLE, // a joiner never got through to the host
        REFUSED,     // the host said no (another version, a full race)
        HOST_LEFT,
        OUT_OF_SYNC,
        LEFT // this machine left
    };

    struct Member
    {
        uint8_t machine = 0;
        std::string name;
        bool racing = false;
    };

    // Hosts on `port` (0: a free one). Empty when the port cannot be had (logged).
    static std::unique_ptr<RaceSession> host(uint16_t port, const std::string& name);
    // Starts joining the host at address:port; through `impairment`, when given, the link runs
    // through a relay that delays and drops datagrams (for tests). Empty when the address does
    // not resolve (logged).
    static std::unique_ptr<RaceSession> join(const std::string& address, uint16_t port,
                                             const std::string& name, const Impairment* impairment);
    ~RaceSession();

    // Handles everything that arrived: joins, presses, bundles, checks, departures.
    void service();

    bool isHost() const { return localMachine == 0 && hosting; }
    uint8_t getLocalMachine() const { return localMachine; }
    const std::string& getLocalName() const { return localName; }
    uint16_t getPort() const;
    // Everyone in, by machine; the host first.
    const std::map<uint8_t, Member>& getMembers() const { return members; }
    std::string getName(uint8_t machine) const;
    // Joiners that are in and not refused.
    std::size_t getJoinedCount() const;

    // The host: a race started from a level waits until this many machines have joined.
    void setWaitFor(std::size_t machines) { waitFor = machines; }
    std::size_t getWaitFor() const { return waitFor; }
    // A joiner: races this level file whatever the host names.
    void setOwnLevelFile(const std::string& file) { ownLevelFile = file; }
    // The host: starts a race on a level with everyone joined, at the step the last one ended.
    void startRace(int32_t levelId, const std::string& fileName, uint8_t mode);
    // The host: ends the race; every machine returns to its lobby.
    void backToLobby();
    // A joiner: the race the host started and this machine is in, once, for the scenes to open.
    std::optional<StartRace> takeStart();
    // A joiner: whether the host ended the race since the last call.
    bool takeBackToLobby();
    // The race's steps are over on this machine (its scene went back to the lobby).
    void endRaceSteps();

    bool isRacing() const { return lockstep != nullptr; }
    const StartRace& getRace() const { return race; }
    // This machine's press or release, for the step it runs next plus the delay.
    void queueLocal(const Action& action);
    // Sends this machine's input for the steps ahead; true when the next step may run.
    bool prepareStep();
    StepBundle takeStep();
    // Steps whose presses are all at hand beyond the next one.
    std::size_t getReadySteps() const { return lockstep ? lockstep->getReadySteps() : 0; }
    // After each step: every HASH_INTERVAL steps the state's hash (and its description, written to
    // the log should the machines disagree) is checked against the other machines'.
    bool wantsHash(uint32_t step) const { return (step + 1) % HASH_INTERVAL == 0; }
    void submitHash(uint32_t step, uint64_t hash, const std::string& stateText);
    // "Waiting for <name>…" while the race has waited STALL_MICROSECONDS or more; empty otherwise.
    std::string getWaitingLine() const;
    // Lines for the screen since the last call ("Ann left the race").
    std::vector<std::string> takeNotices();

    Ending getEnding() const { return ending; }
    // What the player is told of the ending ("The host left", "Out of sync at step 240", ...).
    const std::string& getEndingMessage() const { return endingMessage; }
    // This machine leaves at once (graceful: the others learn it).
    void leave();

    // Figures for the run report.
    uint64_t getBytesSent() const;
    uint64_t getBytesReceived() const;
    uint64_t getDroppedPackets() const { return droppedPackets; }
    uint64_t getLongestWaitMicroseconds() const { return longestWait; }
    uint8_t getDelay() const { return lockstep ? lockstep->getDelay() : delay; }

private:
    RaceSession(std::unique_ptr<NetLink> netLink, bool hosting, const std::string& name);

    void handle(const NetEvent& event);
    void closeGracefully();
    void handleAsHost(uint32_t peer, const Message& message);
    void handleAsJoiner(const Message& message);
    void handleSpare(uint32_t peer, const Message& message);
    void welcome(uint32_t peer, const Hello& hello);
    void machineLeft(uint32_t peer);
    void sendRoster();
    void sendToJoiners(const Message& message, bool racingOnly);
    void send(uint32_t peer, const Message& message);
    void sendBundles(const std::vector<StepBundle>& bundles);
    // Where a step's input (a joiner: the host) or bundle (the host: the racing joiners) goes.
    std::vector<uint32_t> stepPeers() const;
    // Sends a step's input or bundle and keeps its bytes for the spare copies.
    void sendStep(const Message& message);
    // The latest `steps` inputs (a joiner) or bundles (the host) again, on the spare channel.
    void sendSpareCopies(std::size_t steps);
    // The host: the start again, spare, to joiners not heard from since.
    void resendStart();
    void drop(const std::string& reason);
    void checkHashes(uint32_t step);
    void goOutOfSync(uint32_t step, const std::string& otherName);
    void end(Ending why, const std::string& message);
    void chooseDelay();
    void noteWait(bool ready);
    void beginRace(const StartRace& start);
    std::optional<uint8_t> machineOfPeer(uint32_t peer) const;

    std::unique_ptr<NetLink> link;
    std::unique_ptr<ImpairedRelay> relay;
    bool hosting;
    bool connected = false;
    bool hostGone = false;
    bool welcomed = false;
    // The step the input delay was last chosen at.
    std::optional<uint32_t> delayCheckedAt;
    uint32_t hostPeer = 0;
    uint8_t localMachine = 0;
    std::string localName;
    uint8_t delay = Lockstep::MIN_DELAY;
    std::map<uint8_t, Member> members;
    std::map<uint32_t, uint8_t> peerMachines;
    std::unique_ptr<Lockstep> lockstep;
    StartRace race;
    // The step the next race starts at: steps count on from race to race.
    uint32_t nextFirstStep = 0;
    std::optional<StartRace> pendingStart;
    std::size_t waitFor = 0;
    std::string ownLevelFile;
    bool pendingLobby = false;

    // The agreement checks: this machine's recent hashes and states, and the others' hashes.
    std::map<uint32_t, std::pair<uint64_t, std::string>> localHashes;
    std::map<uint32_t, std::map<uint8_t, uint64_t>> remoteHashes;
    // The latest inputs (a joiner) or bundles (the host) as sent, again spare with each new one.
    std::deque<std::vector<uint8_t>> recentSteps;

    uint64_t waitStart = 0;
    uint64_t resentAt = 0;
    uint64_t longestWait = 0;
    std::optional<uint8_t> awaited;
    std::optional<uint8_t> announcedAwaited;
    std::deque<std::string> notices;
    uint64_t droppedPackets = 0;
    Ending ending = Ending::NONE;
    std::string endingMessage;
};

// The race of this process, or null: set by whoever hosts or joins.
extern RaceSession* theRace;
} // namespace Grimvale
