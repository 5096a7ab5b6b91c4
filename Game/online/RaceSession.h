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
class NetLink;
struct Impairment;
struct NetEvent;

// This machine's part in an online race: the link to the other machines, who is in, and the
// lockstep of the race being run. The host (machine 0, `RaceHost`) lets up to seven machines join,
// starts races on a level, gathers every machine's presses step by step and referees the agreement
// checks; a joiner (`RaceJoiner`) follows. The scenes drive it: each frame the race is serviced
// once, and the game scene runs a step only when the lockstep holds every machine's input for it.
// What both do lives here; each part's own calls are declared here too, so that the scenes need
// not know which part they hold, and calling one on the other part stops the program.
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
    virtual ~RaceSession();

    // Handles everything that arrived: joins, presses, bundles, checks, departures.
    void service();

    virtual bool isHost() const = 0;
    uint8_t getLocalMachine() const { return localMachine; }
    const std::string& getLocalName() const { return localName; }
    uint16_t getPort() const;
    // Everyone in, by machine; the host first.
    const std::map<uint8_t, Member>& getMembers() const { return members; }
    std::string getName(uint8_t machine) const;
    // Joiners that are in and not refused.
    std::size_t getJoinedCount() const;

    // The host's part; a joiner follows the host's races and asserts.
    // A race started from a level waits until this many machines have joined.
    virtual void setWaitFor(std::size_t machines);
    virtual std::size_t getWaitFor() const;
    // Starts a race on a level with everyone joined, at the step the last one ended; no race may
    // be running.
    virtual void startRace(int32_t levelId, const std::string& fileName, uint8_t mode);
    // Ends the race; every machine returns to its lobby.
    virtual void backToLobby();

    // A joiner's part; the host asserts.
    // Races this level file whatever the host names.
    virtual void setOwnLevelFile(const std::string& file);
    // The race the host started and this machine is in, once, for the scenes to open.
    virtual std::optional<StartRace> takeStart();
    // Whether the host ended the race since the last call.
    virtual bool takeBackToLobby();

    // The race's steps are over on this machine (its scene went back to the lobby).
    void endRaceSteps();

    bool isRacing() const { return lockstep != nullptr; }
    const StartRace& getRace() const { return race; }
    // This machine's press or release, for the step it runs next plus the delay.
    void queueLocal(const Action& action);
    // Sends this machine's input for the steps ahead; true when the next step may run.
    bool prepareStep();
    // The next step's presses; only once prepareStep said it may run (asserted).
    StepBundle takeStep();
    // Steps whose presses are all at hand beyond the next one.
    std::size_t getReadySteps() const { return lockstep ? lockstep->getReadySteps() : 0; }
    // After each step: every HASH_INTERVAL steps the state's hash (and its description, written to
    // the log should the machines disagree) is checked against the other machines'. Only the step
    // just taken can be hashed (asserted).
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

protected:
    // This many of the latest hashes are kept to compare with hashes still on their way.
    static constexpr std::size_t KEPT_HASHES = 16;
    // The machine a race waits for when it waits for nobody.
    static constexpr uint8_t NOBODY = 255;
    // Each step's input and bundle also go out as spare copies with the next few: a lost datagram
    // is made good by the next one, a step later, rather than by a retransmission.
    static constexpr std::size_t SPARE_STEPS = 4;
    // As many copies are kept for sending again as a burst after a wait or a change of delay may hold.
    static constexpr std::size_t RESENT_STEPS = 2 * Lockstep::MAX_DELAY;

    RaceSession(std::unique_ptr<NetLink> netLink, const std::string& name);

    static std::string defaultName(uint8_t machine);

    // Each part's own dealings with the other machines.
    virtual void handleConnected(uint32_t peer);
    virtual void handleDisconnected(uint32_t peer) = 0;
    virtual void handleMessage(uint32_t peer, const Message& message) = 0;
    // Spare copies of starts, inputs and bundles.
    virtual void handleSpare(uint32_t peer, const Message& message) = 0;
    // After everything that arrived is handled.
    virtual void afterService();
    // Where a step's input (a joiner: the host) or bundle (the host: the racing joiners) goes.
    virtual std::vector<uint32_t> stepPeers() const = 0;
    // This machine's inputs stamped for the steps ahead: sent (a joiner) or gathered (the host).
    virtual void handOnInputs(const std::vector<StepInput>& stamped) = 0;
    // This machine's hash of a step: sent (a joiner) or compared (the host).
    virtual void handOnHash(uint32_t step, uint64_t hash) = 0;
    // Disconnects from every machine this one talks to; how many there were.
    virtual std::size_t disconnectAll() = 0;
    // The wait for a step ended, or goes on after `waited` microseconds.
    virtual void noteReady();
    virtual void noteStillWaiting(uint64_t waited);
    // What goes out again while the race waits: the latest inputs or bundles.
    virtual void sendAgainWhileWaiting();

    // For the parts' destructors: this race is nobody's any more, and leaves gracefully.
    void close();
    void send(uint32_t peer, const Message& message);
    // Sends a step's input or bundle and keeps its bytes for the spare copies.
    void sendStep(const Message& message);
    // The latest `steps` inputs (a joiner) or bundles (the host) again, on the spare channel.
    void sendSpareCopies(std::size_t steps);
    void drop(const std::string& reason);
    void end(Ending why, const std::string& message);
    void beginRace(const StartRace& start);
    // This machine's hash and state text of a step, when still kept.
    const std::pair<uint64_t, std::string>* findLocalHash(uint32_t step) const;

    std::unique_ptr<NetLink> link;
    uint8_t localMachine = 0;
    std::string localName;
    uint8_t delay = Lockstep::MIN_DELAY;
    std::map<uint8_t, Member> members;
    std::unique_ptr<Lockstep> lockstep;
    StartRace race;
    // The step the next race starts at: steps count on from race to race.
    uint32_t nextFirstStep = 0;
    // Whom the race waits for, as the host found or told.
    std::optional<uint8_t> awaited;
    std::deque<std::string> notices;

private:
    void handle(const NetEvent& event);
    void closeGracefully();
    void noteWait(bool ready);

    // The agreement checks: this machine's recent hashes and states.
    std::map<uint32_t, std::pair<uint64_t, std::string>> localHashes;
    // The step taken last, the only one that may be hashed.
    std::optional<uint32_t> lastTakenStep;
    // The latest inputs (a joiner) or bundles (the host) as sent, again spare with each new one.
    std::deque<std::vector<uint8_t>> recentSteps;

    uint64_t waitStart = 0;
    uint64_t resentAt = 0;
    uint64_t longestWait = 0;
    uint64_t droppedPackets = 0;
    Ending ending = Ending::NONE;
    std::string endingMessage;
};

// The race of this process, or null: set by whoever hosts or joins.
extern RaceSession* theRace;
} // namespace Grimvale
