/*
 * Tests RaceSession, which hosts or joins a lobby of machines, starts races and trades step inputs
 * and bundles over NetLink. Most tests pair a hosting session with a joining session or with a
 * bare NetLink playing the other role, so hand-made packets, refusals and withheld bundles can be
 * staged. serviceUntil drives every session and the bare link each round until a condition holds.
 * The last suite breaks each of the session's calling rules in a death test and matches the
 * message the program stops with.
 */
#include "online/RaceSession.h"
#include "online/NetLink.h"
#include "online/Protocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Grimvale::NetEvent;
using Grimvale::NetLink;
using Grimvale::RaceSession;
using Bytes = std::vector<uint8_t>;

namespace
{
// Each round services every end and naps a few milliseconds; the bound on rounds is far beyond
// what a loopback exchange needs.
constexpr int ROUNDS = 1000;

class RaceSessionTest : public ::testing::Test
{
protected:
    // Services the sessions and the raw link until `done` says so; false when it never did.
    bool serviceUntil(const std::vector<RaceSession*>& sessions, const std::function<bool()>& done)
    {
        // done is checked only after each round's servicing, never before the first round and not
        // again after the last.
        for (int round = 0; round < ROUNDS; ++round)
        {
            for (RaceSession* session : sessions)
                session->service();
            pollRaw();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    void pollRaw()
    {
        NetEvent event;
        // Drains every queued event; nothing happens while raw is null.
        while (raw && raw->poll(event))
            rawEvents.push_back(event);
    }

    bool rawSaw(NetEvent::Type type) const
    {
        for (const NetEvent& event : rawEvents)
            if (event.type == type)
                return true;
        return false;
    }

    // Undecodable payloads are skipped silently, so only messages that decode show up.
    std::vector<Grimvale::Message> rawReceived() const
    {
        std::vector<Grimvale::Message> messages;
        for (const NetEvent& event : rawEvents)
        {
            std::string reason;
            if (event.type == NetEvent::Type::RECEIVED)
                if (auto message = Grimvale::decode(event.data.data(), event.data.size(), reason))
                    messages.push_back(*message);
        }
        return messages;
    }

    // A raw link to the host, connected, that has said hello under `version`.
    void joinRaw(RaceSession& host, uint16_t version)
    {
        // A bare link connects where a joining session would, so the test decides everything it
        // says.
        raw = NetLink::connect("127.0.0.1", host.getPort());
        ASSERT_TRUE(raw);
        ASSERT_TRUE(serviceUntil({&host}, [this] { return rawSaw(NetEvent::Type::CONNECTED); }));
        // Sent to peer 0, the number by which the bare link addresses its one connection
        // throughout this file.
        raw->send(0, Grimvale::encode(Grimvale::Hello{version, "Raw"}));
    }

    std::unique_ptr<NetLink> raw;
    std::vector<NetEvent> rawEvents;
};

// Members as "machine name" texts in getMembers' order, for whole-list comparison.
std::vector<std::string> names(const RaceSession& session)
{
    std::vector<std::string> all;
    for (const auto& [machine, member] : session.getMembers())
        all.push_back(std::to_string(machine) + " " + member.name);
    return all;
}
} // namespace

TEST_F(RaceSessionTest, AJoinerIsWelcomedAndEveryMachineKnowsTheNames)
{
    auto host = RaceSession::host(0, "Ann");
    ASSERT_TRUE(host);
    auto joiner = RaceSession::join("127.0.0.1", host->getPort(), "Bob", nullptr);
    ASSERT_TRUE(joiner);
    // Two members on the joiner means it was welcomed and has heard the roster with both names.
    ASSERT_TRUE(serviceUntil({host.get(), joiner.get()}, [&] { return joiner->getMembers().size() == 2; }));
    EXPECT_EQ(joiner->getLocalMachine(), 1);
    EXPECT_EQ(names(*host), (std::vector<std::string>{"0 Ann", "1 Bob"}));
    EXPECT_EQ(names(*joiner), names(*host));
    EXPECT_EQ(host->getJoinedCount(), 1U);
    // takeNotices is compared whole, so exactly one notice must have been queued by now.
    EXPECT_EQ(host->takeNotices(), (std::vector<std::string>{"Bob joined"}));

    // The host starts a race: the joiner hears of it once, with the level and both machines.
    host->startRace(3, "003.lvl", 1);
    ASSERT_TRUE(serviceUntil({host.get(), joiner.get()}, [&] { return joiner->isRacing(); }));
    const auto start = joiner->takeStart();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->fileName, "003.lvl");
    EXPECT_EQ(start->machines, (std::vector<uint8_t>{0, 1}));
    // takeStart hands the start over once; a second call gives nothing.
    EXPECT_FALSE(joiner->takeStart());

    // A press on each machine runs on both at the same step.
    host->queueLocal(Grimvale::Action{Grimvale::InputFamily::KEY, Grimvale::ActionKind::PRESS, 81});
    joiner->queueLocal(Grimvale::Action{Grimvale::InputFamily::KEY, Grimvale::ActionKind::PRESS, 80});
    std::vector<Grimvale::StepBundle> hostSteps;
    std::vector<Grimvale::StepBundle> joinerSteps;
    // Each side stops at four steps, and takeStep comes only after prepareStep says yes, a rule
    // the death tests below enforce.
    ASSERT_TRUE(serviceUntil({host.get(), joiner.get()},
                             [&]
                             {
                                 if (hostSteps.size() < 4 && host->prepareStep())
                                     hostSteps.push_back(host->takeStep());
                                 if (joinerSteps.size() < 4 && joiner->prepareStep())
                                     joinerSteps.push_back(joiner->takeStep());
                                 return hostSteps.size() == 4 && joinerSteps.size() == 4;
                             }));
    // Both machines must get identical bundles, step by step, to run the same race.
    EXPECT_EQ(hostSteps, joinerSteps);
    EXPECT_EQ(hostSteps[2].machines.size(), 2U) << "both presses at step delay";
}

TEST_F(RaceSessionTest, AnotherVersionIsRefusedAndTheJoinerSaysBothVersions)
{
    auto host = RaceSession::host(0, "Ann");
    ASSERT_TRUE(host);
    // The raw link says hello under one version above this game's.
    joinRaw(*host, Grimvale::PROTOCOL_VERSION + 1);
    ASSERT_TRUE(serviceUntil({host.get()}, [this] { return rawSaw(NetEvent::Type::DISCONNECTED); }));
    // Exactly one message reaches the raw link before the host drops it, and it must be a Refusal
    // naming the host's version.
    const auto messages = rawReceived();
    ASSERT_EQ(messages.size(), 1U);
    const auto* refusal = std::get_if<Grimvale::Refusal>(&messages[0]);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->hostVersion, Grimvale::PROTOCOL_VERSION);
    EXPECT_EQ(host->getJoinedCount(), 0U);

    // The other way round: a host of a later version refuses this joiner.
    auto laterHost = NetLink::listen(0, 7);
    ASSERT_TRUE(laterHost);
    auto joiner = RaceSession::join("127.0.0.1", laterHost->getPort(), "Bob", nullptr);
    ASSERT_TRUE(joiner);
    ASSERT_TRUE(serviceUntil(
        {joiner.get()},
        [&]
        {
            NetEvent event;
            while (laterHost->poll(event))
                if (event.type == NetEvent::Type::RECEIVED)
                {
                    laterHost->send(event.peer,
                                    Grimvale::encode(Grimvale::Refusal{
                                        static_cast<uint16_t>(Grimvale::PROTOCOL_VERSION + 1), "version"}));
                    laterHost->flush();
                }
            return joiner->getEnding() != RaceSession::Ending::NONE;
        }));
    EXPECT_EQ(joiner->getEnding(), RaceSession::Ending::REFUSED);
    // The joiner's text gives its own version first and the host's second.
    EXPECT_EQ(joiner->getEndingMessage(),
              "This game is version " + std::to_string(Grimvale::PROTOCOL_VERSION) + ", the host runs " +
                  std::to_string(Grimvale::PROTOCOL_VERSION + 1));
}

TEST_F(RaceSessionTest, BadPacketsAreCountedAndDroppedAndTheMachineStaysIn)
{
    auto host = RaceSession::host(0, "Ann");
    ASSERT_TRUE(host);
    joinRaw(*host, Grimvale::PROTOCOL_VERSION);
    // The raw link is a joined member before the race starts, so its inputs belong to the race.
    ASSERT_TRUE(serviceUntil({host.get()}, [&] { return host->getJoinedCount() == 1; }));
    host->startRace(3, "003.lvl", 1);

    // A valid StepInput for step 0, the model for most of the bad packets below.
    const Bytes good = Grimvale::encode(Grimvale::StepInput{0, {}});
    Bytes otherVersion = good;
    // Byte 4 is the low byte of the little-endian version, so flipping seven of its bits changes
    // the version and nothing else.
    otherVersion[4] ^= 0x7F;
    Bytes foreign = good;
    foreign[0] = 'X';
    // Eight packets, each bad in one way: broken framing, a step far ahead, a kind only the host
    // sends, and a second hello from a member already in.
    const std::vector<std::pair<const char*, Bytes>> bad = {
        {"empty", {}},
        {"short", Bytes(good.begin(), good.begin() + 5)},
        {"foreign", foreign},
        {"another version", otherVersion},
        {"trailing bytes",
         [&]
         {
             Bytes more = good;
             more.push_back(0);
             return more;
         }()},
        {"a step far ahead", Grimvale::encode(Grimvale::StepInput{5000, {}})},
        {"a message only the host sends", Grimvale::encode(Grimvale::StepBundle{0, {}})},
        {"a hello again", Grimvale::encode(Grimvale::Hello{Grimvale::PROTOCOL_VERSION, "Again"})},
    };
    for (const auto& [name, bytes] : bad)
        raw->send(0, bytes);
    raw->flush();
    // Each bad packet counts once, so the count reaches exactly the list's size, and the member
    // must not be thrown out.
    ASSERT_TRUE(serviceUntil({host.get()}, [&] { return host->getDroppedPackets() == bad.size(); }))
        << "dropped " << host->getDroppedPackets() << " of " << bad.size();
    EXPECT_EQ(host->getJoinedCount(), 1U);

    // Its next good input still counts: the race goes on with it.
    raw->send(0, good);
    // The host can prepare its first step once the raw member's good input for step 0 has arrived.
    ASSERT_TRUE(serviceUntil({host.get()}, [&] { return host->prepareStep(); }));
    // The good packet added nothing to the drops.
    EXPECT_EQ(host->getDroppedPackets(), bad.size());
}

// A datagram lost while both ends wait on each other is made good by copies sent again while
// waiting, not by a retransmission half a second later; the first step's bundle may come as such
// a copy alone.
TEST_F(RaceSessionTest, AWaitingJoinerSendsItsInputsAgainAndRunsOnASpareFirstBundle)
{
    // A bare link plays the host, so it can withhold bundles and count what the joiner sends.
    auto host = NetLink::listen(0, 7);
    ASSERT_TRUE(host);
    auto joiner = RaceSession::join("127.0.0.1", host->getPort(), "Bob", nullptr);
    ASSERT_TRUE(joiner);
    int spareFirstInputs = 0;
    // Welcomes each hello as machine 1 with delay 2 and starts a race of machines 0 and 1 at once;
    // also counts the step 0 inputs that arrive marked spare.
    const auto answer = [&]
    {
        NetEvent event;
        while (host->poll(event))
        {
            std::string reason;
            const auto message = Grimvale::decode(event.data.data(), event.data.size(), reason);
            if (!message)
                continue;
            if (std::holds_alternative<Grimvale::Hello>(*message))
            {
                host->send(event.peer, Grimvale::encode(Grimvale::Welcome{1, 2}));
                Grimvale::StartRace start;
                start.levelId = 3;
                start.fileName = "003.lvl";
                start.delay = 2;
                start.machines = {0, 1};
                host->send(event.peer, Grimvale::encode(start));
                host->flush();
            }
            const auto* input = std::get_if<Grimvale::StepInput>(&*message);
            if (event.spare && input && input->step == 0)
                ++spareFirstInputs;
        }
    };
    ASSERT_TRUE(serviceUntil({joiner.get()},
                             [&]
                             {
                                 answer();
                                 return joiner->isRacing();
                             }));
    // No bundle comes: the joiner waits, and sends its inputs again while it does.
    ASSERT_TRUE(serviceUntil({joiner.get()},
                             [&]
                             {
                                 // With no bundle for step 0, the joiner must not be able to
                                 // prepare it.
                                 EXPECT_FALSE(joiner->prepareStep());
                                 answer();
                                 // Three spare copies show the joiner keeps repeating its input
                                 // while it waits.
                                 return spareFirstInputs >= 3;
                             }))
        << spareFirstInputs << " spare copies of the first input";

    // The bundle arrives only as a spare copy, with no machine's actions in it, yet the joiner
    // must run step 0 on it.
    host->sendSpare(0, Grimvale::encode(Grimvale::StepBundle{0, {}}));
    host->flush();
    ASSERT_TRUE(serviceUntil({joiner.get()}, [&] { return joiner->prepareStep(); }));
    EXPECT_EQ(joiner->takeStep().step, 0U);
    // The spare bundle was not counted as a bad packet.
    EXPECT_EQ(joiner->getDroppedPackets(), 0U);
}

namespace
{
// A caller breaking a rule the race relies on stops the program with the rule in the log: each
// part's own calls on the other part, and steps taken or hashed out of order.
struct BrokenRule
{
    const char* name;
    // Gets both sessions, though each case uses only one of them.
    std::function<void(RaceSession& host, RaceSession& joiner)> call;
    const char* said;
};

// Host-only calls made on the joiner, a joiner-only call made on the host, then misordered race
// calls on the host: a second start while racing, a step taken unprepared, a hash for a step not
// yet run, and a hash for a step older than the last one taken.
const BrokenRule BROKEN_RULES[] = {
    {"JoinerStartsARace", [](RaceSession&, RaceSession& joiner) { joiner.startRace(3, "003.lvl", 1); },
     "only the host starts races"},
    {"JoinerEndsARace", [](RaceSession&, RaceSession& joiner) { joiner.backToLobby(); },
     "only the host ends races"},
    {"JoinerWaitsForMachines", [](RaceSession&, RaceSession& joiner) { joiner.setWaitFor(2); },
     "only the host waits for machines"},
    {"HostTakesAStart", [](RaceSession& host, RaceSession&) { host.takeStart(); },
     "only a joiner is told of the host's start"},
    {"HostRacesALevelFileOfItsOwn", [](RaceSession& host, RaceSession&) { host.setOwnLevelFile("001.lvl"); },
     "only a joiner races a level file of its own"},
    {"RaceStartedWhileOneRuns",
     [](RaceSession& host, RaceSession&)
     {
         host.startRace(3, "003.lvl", 1);
         host.startRace(4, "004.lvl", 1);
     },
     "a race starts only once the last one is back in the lobby"},
    {"StepTakenBeforeItMayRun",
     [](RaceSession& host, RaceSession&)
     {
         host.startRace(3, "003.lvl", 1);
         host.takeStep();
     },
     "a step is taken only once prepareStep allows it"},
    {"StepHashedBeforeItRan",
     [](RaceSession& host, RaceSession&)
     {
         host.startRace(3, "003.lvl", 1);
         // No step has been taken yet, so HASH_INTERVAL - 1 names a step that has not run.
         host.submitHash(RaceSession::HASH_INTERVAL - 1, 1, "state");
     },
     "only the step just taken is hashed"},
    {"StepHashedAfterTheNextWasTaken",
     [](RaceSession& host, RaceSession&)
     {
         host.startRace(3, "003.lvl", 1);
         for (int step = 0; step < 2; ++step)
         {
             // Services the host until each step may be taken; two steps are taken so that step 0
             // is no longer the one just taken.
             while (!host.prepareStep())
                 host.service();
             host.takeStep();
         }
         host.submitHash(0, 1, "state");
     },
     "only the step just taken is hashed"},
};

class RaceRuleTest : public testing::TestWithParam<BrokenRule>
{
};

void PrintTo(const BrokenRule& rule, std::ostream* out)
{
    *out << rule.name;
}
} // namespace

TEST_P(RaceRuleTest, BreakingItStopsTheProgramSayingWhy)
{
    auto host = RaceSession::host(0, "Ann");
    ASSERT_TRUE(host);
    // Neither session is serviced before the call, so the joiner has not been welcomed when a rule
    // is broken.
    auto joiner = RaceSession::join("127.0.0.1", host->getPort(), "Bob", nullptr);
    ASSERT_TRUE(joiner);
    const BrokenRule& rule = GetParam();
    // said is matched as a regular expression against what the dying process writes to standard
    // error.
    EXPECT_DEATH(rule.call(*host, *joiner), rule.said);
}

INSTANTIATE_TEST_SUITE_P(Rules, RaceRuleTest, testing::ValuesIn(BROKEN_RULES),
                         [](const testing::TestParamInfo<BrokenRule>& info)
                         { return std::string(info.param.name); });
