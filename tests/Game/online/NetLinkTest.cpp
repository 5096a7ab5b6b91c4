/*
 * Tests NetLink over the loopback interface: a listening host and a connecting joiner exchange
 * packets, leave gracefully or vanish. It also checks what misuse leads to: oversized packets,
 * unknown peer numbers, taken ports and unresolvable names. Each End drains its link's events into
 * a list, and pumpUntil polls every end in turn until a condition over those lists holds. Most
 * tests begin with the fixture's connectPair, which leaves both ends past CONNECTED and records
 * the number each side uses for the other. NetAddress::split is checked on its own against a table
 * of host and port texts.
 */
#include "online/NetLink.h"
#include "online/NetAddress.h"
#include "online/Protocol.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Grimvale::NetAddress;
using Grimvale::NetEvent;
using Grimvale::NetLink;
using Type = NetEvent::Type;
using Bytes = std::vector<uint8_t>;

namespace
{
// Every loop below waits on the sockets a few milliseconds per round; the bound on rounds is
// far beyond what any run needs (the longest wait, for a silent peer, is at most 7.5 s).
constexpr int ROUNDS = 4000;
// When nothing arrives, each round waits at most this long per end, so a lone end gets about 4000
// × 5 ms = 20 s in all.
constexpr uint32_t WAIT_MS = 5;

// What one end has seen so far.
struct End
{
    // poll checks for null, so an End whose link was reset or never made can still be pumped.
    std::unique_ptr<NetLink> link;
    // Every event in arrival order, CONNECTED and DISCONNECTED included; count, received and first
    // all search this list, which only grows until the End is replaced.
    std::vector<NetEvent> events;

    void poll(uint32_t wait)
    {
        NetEvent event;
        while (link && link->poll(event, wait))
        {
            events.push_back(event);
            // Only the first poll may block for the full wait; once an event has arrived the rest
            // of the queue is drained without waiting.
            wait = 0;
        }
    }
    std::size_t count(Type type) const
    {
        // Adds the bool comparison, which converts to 0 or 1.
        std::size_t n = 0;
        for (const NetEvent& event : events)
            n += event.type == type;
        return n;
    }
    // Payloads of RECEIVED events only, in arrival order; an empty packet appears as an empty
    // vector.
    std::vector<Bytes> received() const
    {
        std::vector<Bytes> all;
        for (const NetEvent& event : events)
        {
            if (event.type == Type::RECEIVED)
                all.push_back(event.data);
        }
        return all;
    }
    // The pointer points into events, so it holds only until the next poll appends and may
    // reallocate; null when no such event exists.
    const NetEvent* first(Type type) const
    {
        for (const NetEvent& event : events)
        {
            if (event.type == type)
                return &event;
        }
        return nullptr;
    }
};

// Polls every end until done says so; false if it never does within the rounds.
bool pumpUntil(std::vector<End*> ends, const std::function<bool()>& done)
{
    // done is checked before each round's polls and once more after the last, so a condition
    // already true costs no waiting and one met in the final round is still seen.
    for (int round = 0; round < ROUNDS; ++round)
    {
        if (done())
            return true;
        for (End* end : ends)
            end->poll(WAIT_MS);
    }
    return done();
}

// Fixed contents, so sender and receiver lists compare equal: byte i is seed + 7i modulo 256, e.g.
// seed 9 gives 9, 16, 23 and so on.
Bytes packet(std::size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

class NetLinkTest : public ::testing::Test
{
protected:
    // A host on a free port and a joiner connected to it, both having seen CONNECTED.
    void connectPair()
    {
        // Port 0 lets the system choose a free port, read back with getPort; the next check makes
        // sure it was not reported as 0.
        host.link = NetLink::listen(0, 4);
        ASSERT_TRUE(host.link);
        ASSERT_NE(0, host.link->getPort());
        joiner.link = NetLink::connect("127.0.0.1", host.link->getPort());
        ASSERT_TRUE(joiner.link);
        ASSERT_TRUE(
            pumpUntil({&host, &joiner}, [this]
                      { return host.count(Type::CONNECTED) == 1 && joiner.count(Type::CONNECTED) == 1; }));
        // first cannot return null here because the pump waited for one CONNECTED on each side;
        // each peer number is that link's own name for the other end, and the two need not be
        // equal.
        joinerOnHost = host.first(Type::CONNECTED)->peer;
        hostOnJoiner = joiner.first(Type::CONNECTED)->peer;
    }

    End host;
    End joiner;
    uint32_t joinerOnHost = 0;
    uint32_t hostOnJoiner = 0;
};
} // namespace

TEST_F(NetLinkTest, CarriesEveryPacketInOrderBothWays)
{
    ASSERT_NO_FATAL_FAILURE(connectPair());
    // describePeer gives address and port, so each side must report loopback and the other side's
    // port.
    EXPECT_EQ("127.0.0.1:" + std::to_string(joiner.link->getPort()), host.link->describePeer(joinerOnHost));
    EXPECT_EQ("127.0.0.1:" + std::to_string(host.link->getPort()), joiner.link->describePeer(hostOnJoiner));

    // Small packets, one that ENet must cut into fragments, the largest allowed, and an empty one.
    std::vector<Bytes> toHost, toJoiner;
    // Sizes 1 to 100 toward the host and 5 to 302 in steps of 3 toward the joiner, each with its
    // own seed, so a swapped or repeated packet breaks the comparison.
    for (uint8_t i = 0; i < 100; ++i)
    {
        toHost.push_back(packet(1 + i, i));
        toJoiner.push_back(packet(3 * i + 5, static_cast<uint8_t>(i + 1)));
    }
    toHost.push_back(packet(5000, 9));
    toHost.push_back(packet(Grimvale::MAX_PACKET_BYTES, 10));
    toJoiner.push_back(Bytes{});
    toJoiner.push_back(packet(Grimvale::MAX_PACKET_BYTES, 11));
    // Counts only the payload sent to the host, the lower bound for the byte counters checked at
    // the end.
    uint64_t payload = 0;
    for (const Bytes& bytes : toHost)
    {
        joiner.link->send(hostOnJoiner, bytes);
        payload += bytes.size();
    }
    for (const Bytes& bytes : toJoiner)
        host.link->send(joinerOnHost, bytes);
    joiner.link->flush();
    host.link->flush();

    ASSERT_TRUE(pumpUntil(
        {&host, &joiner}, [&]
        { return host.received().size() == toHost.size() && joiner.received().size() == toJoiner.size(); }));
    // Comparing the whole list checks contents, count and order at once.
    EXPECT_EQ(toHost, host.received());
    EXPECT_EQ(toJoiner, joiner.received());
    // host.events also holds the CONNECTED from connectPair, so every event, not just each packet,
    // must carry the joiner's number.
    for (const NetEvent& event : host.events)
        EXPECT_EQ(joinerOnHost, event.peer);
    EXPECT_EQ(0u, host.link->getOversizedDrops());
    // ENet's own counters, headers and acknowledgements included.
    EXPECT_GT(joiner.link->getBytesSent(), payload);
    EXPECT_GT(host.link->getBytesReceived(), payload);
    // An unknown peer yields 0 in PeerNumbersThatNameNobodyAreHarmless, so a positive value shows
    // a measured round trip.
    EXPECT_GT(host.link->roundTripMilliseconds(joinerOnHost), 0u);
}

TEST_F(NetLinkTest, AGracefulLeaveDeliversWhatWasSentFirstThenIsSeenByTheOtherSide)
{
    struct Case
    {
        const char* name;
        bool hostLeaves;
    };
    for (const Case c : {Case{"the joiner leaves", false}, Case{"the host sends the joiner away", true}})
    {
        SCOPED_TRACE(c.name);
        // Each pass starts from fresh Ends; assigning them destroys the previous pass's links
        // before connectPair opens new ones on another free port.
        host = End{};
        joiner = End{};
        ASSERT_NO_FATAL_FAILURE(connectPair());
        // leaving is the side that calls disconnect, and peer is its own number for the other
        // side.
        End& leaving = c.hostLeaves ? host : joiner;
        End& staying = c.hostLeaves ? joiner : host;
        const uint32_t peer = c.hostLeaves ? joinerOnHost : hostOnJoiner;
        leaving.link->send(peer, packet(100, 1));
        leaving.link->send(peer, packet(3000, 2));
        // disconnect follows right after two queued packets, one large, so both must still reach
        // the other side before it sees DISCONNECTED.
        leaving.link->disconnect(peer);

        // Both ends must see DISCONNECTED, the one that left as well as the one left behind.
        ASSERT_TRUE(pumpUntil(
            {&host, &joiner}, [&]
            { return staying.count(Type::DISCONNECTED) == 1 && leaving.count(Type::DISCONNECTED) == 1; }));
        EXPECT_EQ((std::vector<Bytes>{packet(100, 1), packet(3000, 2)}), staying.received());
        EXPECT_EQ(Type::DISCONNECTED, staying.events.back().type);
    }
}

TEST_F(NetLinkTest, DestroyingTheHostsLinkTellsTheJoinerAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(connectPair());
    // Destroying the link is the whole leave, with no disconnect call, yet the joiner must hear of
    // it within the rounds.
    host.link.reset();
    ASSERT_TRUE(pumpUntil({&joiner}, [this] { return joiner.count(Type::DISCONNECTED) == 1; }));
    EXPECT_EQ(hostOnJoiner, joiner.first(Type::DISCONNECTED)->peer);
}

TEST_F(NetLinkTest, AJoinerThatVanishesWithoutAWordIsDeclaredGone)
{
    host.link = NetLink::listen(0, 4);
    ASSERT_TRUE(host.link);
    // A bare ENet host stands in for a joiner whose process is killed: destroying it forgets its
    // peer without sending anything.
    ENetHost* vanishing = enet_host_create(nullptr, 1, 1, 0, 0);
    ASSERT_NE(nullptr, vanishing);
    ENetAddress address;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = host.link->getPort();
    // The handshake moves only while this bare host is serviced, so the pump condition below
    // services it itself, since it is not an End.
    ASSERT_NE(nullptr, enet_host_connect(vanishing, &address, 1, 0));
    bool connected = false;
    // The connection counts only when both sides have seen it: the bare host through its own
    // events and the NetLink host through CONNECTED.
    ASSERT_TRUE(pumpUntil({&host},
                          [&]
                          {
                              ENetEvent event;
                              while (enet_host_service(vanishing, &event, 0) > 0)
                                  connected = connected || event.type == ENET_EVENT_TYPE_CONNECT;
                              return connected && host.count(Type::CONNECTED) == 1;
                          }));
    // From here the host hears nothing, so the DISCONNECTED below can only come from its timeout,
    // the longest wait in this file.
    enet_host_destroy(vanishing);

    ASSERT_TRUE(pumpUntil({&host}, [this] { return host.count(Type::DISCONNECTED) == 1; }));
    // The peer declared gone is the same one that connected.
    EXPECT_EQ(host.first(Type::CONNECTED)->peer, host.first(Type::DISCONNECTED)->peer);
}

TEST_F(NetLinkTest, JoiningWhereNobodyListensGivesUp)
{
    // Opening and then dropping a listener gives a port that was free a moment ago and now has
    // nobody listening.
    uint16_t freePort = 0;
    {
        const auto probe = NetLink::listen(0, 1);
        ASSERT_TRUE(probe);
        freePort = probe->getPort();
    }
    // connect returns a link even with nobody there; the failure arrives later as a DISCONNECTED
    // with no CONNECTED before it.
    joiner.link = NetLink::connect("127.0.0.1", freePort);
    ASSERT_TRUE(joiner.link);
    ASSERT_TRUE(pumpUntil({&joiner}, [this] { return joiner.count(Type::DISCONNECTED) == 1; }));
    EXPECT_EQ(0u, joiner.count(Type::CONNECTED));
}

TEST_F(NetLinkTest, PacketsOverTheLimitAreCountedAndDropped)
{
    ASSERT_NO_FATAL_FAILURE(connectPair());
    // The sender passes both packets over the limit on, and the receiving host counts each one as
    // an oversized drop.
    joiner.link->send(hostOnJoiner, packet(Grimvale::MAX_PACKET_BYTES + 1, 1));
    joiner.link->send(hostOnJoiner, packet(200 * 1024, 2));
    joiner.link->send(hostOnJoiner, packet(10, 3));
    // The pump waits for the one packet within the limit; by then both oversized packets must have
    // been counted and neither delivered.
    ASSERT_TRUE(pumpUntil({&host, &joiner}, [this] { return host.received().size() == 1; }));
    EXPECT_EQ(std::vector<Bytes>{packet(10, 3)}, host.received());
    EXPECT_EQ(2u, host.link->getOversizedDrops());
}

TEST_F(NetLinkTest, PeerNumbersThatNameNobodyAreHarmless)
{
    ASSERT_NO_FATAL_FAILURE(connectPair());
    // The number just past the real peer, a small fixed number, a large one and the top of the
    // range, none of them naming a connection.
    for (const uint32_t nobody : {joinerOnHost + 1, 4u, 1000u, UINT32_MAX})
    {
        SCOPED_TRACE(nobody);
        // send and disconnect on these must do nothing, and the two queries must give 0 and an
        // empty text.
        host.link->send(nobody, packet(10, 1));
        host.link->disconnect(nobody);
        EXPECT_EQ(0u, host.link->roundTripMilliseconds(nobody));
        EXPECT_EQ("", host.link->describePeer(nobody));
    }
    // The one real joiner still hears from the host, and nothing else happened.
    host.link->send(joinerOnHost, packet(10, 2));
    ASSERT_TRUE(pumpUntil({&host, &joiner}, [this] { return joiner.received().size() == 1; }));
    EXPECT_EQ(std::vector<Bytes>{packet(10, 2)}, joiner.received());
    // Only the CONNECTED from connectPair: the calls on unknown numbers raised no events on the
    // host.
    EXPECT_EQ(1u, host.events.size());
    EXPECT_EQ(0u, joiner.count(Type::DISCONNECTED));
}

TEST_F(NetLinkTest, HostingOnATakenPortOrJoiningANameThatDoesNotResolveFails)
{
    const auto first = NetLink::listen(0, 1);
    ASSERT_TRUE(first);
    // first still holds the port, so a second listener on it must fail and return null.
    EXPECT_FALSE(NetLink::listen(first->getPort(), 1));
    // A name under .invalid never resolves, so connect fails at once instead of returning a link
    // that later disconnects.
    EXPECT_FALSE(NetLink::connect("no-such-host.invalid", Grimvale::DEFAULT_PORT));
}

TEST(NetAddressTest, SplitsHostAndPortAndRefusesBadPorts)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    // A text without a colon takes the default port; ports must be 1 to 65535 in plain digits, the
    // host must not be empty, and a second colon is refused; host and port are not checked on rows
    // that fail.
    const Case cases[] = {
        {"192.168.1.20", true, "192.168.1.20", Grimvale::DEFAULT_PORT},
        {"192.168.1.20:9000", true, "192.168.1.20", 9000},
        {"friend.example.org:1", true, "friend.example.org", 1},
        {"localhost:65535", true, "localhost", 65535},
        {"localhost:65536", false, "", 0},
        {"localhost:0", false, "", 0},
        {"localhost:", false, "", 0},
        {"localhost:80x", false, "", 0},
        {"localhost:-1", false, "", 0},
        {"localhost:123456", false, "", 0},
        {":7777", false, "", 0},
        {"", false, "", 0},
        {"a:1:2", false, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string host;
        uint16_t port = 0;
        // ASSERT stops at the first row whose verdict differs, so the field checks below run only
        // on rows whose verdict matched.
        ASSERT_EQ(c.ok, NetAddress::split(c.text, Grimvale::DEFAULT_PORT, host, port));
        if (c.ok)
        {
            EXPECT_EQ(c.host, host);
            EXPECT_EQ(c.port, port);
        }
    }
}
