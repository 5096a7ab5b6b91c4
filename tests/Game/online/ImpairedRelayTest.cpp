#include "online/ImpairedRelay.h"
#include "online/NetLink.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Grimvale::ImpairedRelay;
using Grimvale::Impairment;
using Grimvale::NetEvent;
using Grimvale::NetLink;
using Bytes = std::vector<uint8_t>;

namespace
{
// Loops wait on the sockets a few milliseconds per round; the bound on rounds is far beyond
// what any run needs.
constexpr int ROUNDS = 4000;
constexpr uint32_t WAIT_MS = 5;

bool pumpUntil(const std::function<void(uint32_t)>& poll, const std::function<bool()>& done)
{
    for (int round = 0; round < ROUNDS; ++round)
    {
        if (done())
            return true;
        poll(WAIT_MS);
    }
    return done();
}

// A plain UDP socket on loopback, standing for either end of the relay.
class Datagrams
{
public:
    Datagrams()
    {
        socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress local;
        enet_address_set_host_ip(&local, "127.0.0.1");
        local.port = 0;
        ENetAddress bound{};
        if (socket != ENET_SOCKET_NULL && enet_socket_bind(socket, &local) == 0 &&
            enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1) == 0 &&
            enet_socket_get_address(socket, &bound) == 0)
            port = bound.port;
    }
    ~Datagrams()
    {
        if (socket != ENET_SOCKET_NULL)
            enet_socket_destroy(socket);
    }
    Datagrams(const Datagrams&) = delete;
    Datagrams& operator=(const Datagrams&) = delete;

    void send(uint16_t toPort, uint32_t number)
    {
        ENetAddress to;
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = toPort;
        ENetBuffer buffer;
        buffer.data = &number;
        buffer.dataLength = sizeof number;
        enet_socket_send(socket, &to, &buffer, 1);
    }
    // Takes in what has arrived, waiting up to wait for the first.
    void receive(uint32_t wait)
    {
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        if (enet_socket_wait(socket, &condition, wait) != 0 || condition != ENET_SOCKET_WAIT_RECEIVE)
            return;
        for (;;)
        {
            uint32_t number = 0;
            ENetAddress from;
            ENetBuffer buffer;
            buffer.data = &number;
            buffer.dataLength = sizeof number;
            if (enet_socket_receive(socket, &from, &buffer, 1) <= 0)
                return;
            received.push_back(number);
        }
    }

    ENetSocket socket = ENET_SOCKET_NULL;
    uint16_t port = 0;
    std::vector<uint32_t> received;
};

// Which of count numbered datagrams made it through a relay, each way, with the given loss and
// no delay. They go in small groups, each taken in before the next leaves, so that no socket
// buffer overflows and loss is the relay's alone.
struct Passage
{
    std::vector<uint32_t> toTarget;
    std::vector<uint32_t> toClient;
    uint64_t forwarded;
    uint64_t dropped;
};
Passage passThrough(uint32_t count, uint32_t lossPercent, uint32_t seed)
{
    Datagrams client, target;
    EXPECT_NE(0, client.port);
    EXPECT_NE(0, target.port);
    Impairment impairment;
    impairment.lossPercent = lossPercent;
    impairment.seed = seed;
    const auto relay = ImpairedRelay::start("127.0.0.1", target.port, impairment);
    EXPECT_TRUE(relay);
    if (!relay)
        return {};
    constexpr uint32_t GROUP = 25;
    uint32_t sent = 0;
    const auto poll = [&](uint32_t wait)
    {
        target.receive(wait);
        client.receive(0);
    };
    // Every datagram sent so far has arrived or been dropped by the relay. Waiting for the relay
    // alone is not enough: a quick relay lets the groups pile up unread at the far end until its
    // socket buffer overflows, and the kernel's losses would pass for the relay's.
    const auto takenIn = [&]
    { return target.received.size() + client.received.size() + relay->getDropped() == sent; };
    // The client speaks first: the relay answers whoever did.
    for (uint32_t i = 0; i < count; ++i)
    {
        client.send(relay->getPort(), i);
        ++sent;
        if (sent % GROUP == 0 || i + 1 == count)
        {
            EXPECT_TRUE(pumpUntil(poll, takenIn));
        }
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        target.send(relay->getPort(), i);
        ++sent;
        if (sent % GROUP == 0 || i + 1 == count)
        {
            EXPECT_TRUE(pumpUntil(poll, takenIn));
        }
    }
    // The relay counts a datagram forwarded just after sending it, so the count may trail its arrival.
    EXPECT_TRUE(pumpUntil(poll, [&] { return relay->getForwarded() + relay->getDropped() == sent; }));
    return {target.received, client.received, relay->getForwarded(), relay->getDropped()};
}
} // namespace

TEST(ImpairedRelayTest, ASeedDropsTheSameHalfOfTheDatagramsEveryTime)
{
    constexpr uint32_t COUNT = 1000;
    const Passage first = passThrough(COUNT, 50, 7);
    EXPECT_EQ(2 * COUNT, first.forwarded + first.dropped);
    for (const auto& way : {first.toTarget, first.toClient})
    {
        EXPECT_GT(way.size(), COUNT * 4 / 10);
        EXPECT_LT(way.size(), COUNT * 6 / 10);
        // Without delay nothing overtakes anything.
        EXPECT_TRUE(std::is_sorted(way.begin(), way.end()));
    }
    EXPECT_NE(first.toTarget, first.toClient) << "each way draws on its own";

    const Passage again = passThrough(COUNT, 50, 7);
    EXPECT_EQ(first.toTarget, again.toTarget);
    EXPECT_EQ(first.toClient, again.toClient);
    const Passage otherSeed = passThrough(COUNT, 50, 8);
    EXPECT_NE(first.toTarget, otherSeed.toTarget);
}

TEST(ImpairedRelayTest, NoLossPassesEverythingAndFullLossNothing)
{
    const Passage clear = passThrough(100, 0, 1);
    EXPECT_EQ(100u, clear.toTarget.size());
    EXPECT_EQ(100u, clear.toClient.size());
    EXPECT_EQ(0u, clear.dropped);
    const Passage cut = passThrough(100, 100, 1);
    EXPECT_TRUE(cut.toTarget.empty());
    EXPECT_TRUE(cut.toClient.empty());
    EXPECT_EQ(200u, cut.dropped);
}

TEST(ImpairedRelayTest, ENetStillDeliversEverythingInOrderThroughLossDelayAndJitter)
{
    const auto host = NetLink::listen(0, 1);
    ASSERT_TRUE(host);
    Impairment impairment;
    impairment.delayMilliseconds = 20;
    impairment.jitterMilliseconds = 10;
    impairment.lossPercent = 5;
    impairment.seed = 3;
    const auto relay = ImpairedRelay::start("127.0.0.1", host->getPort(), impairment);
    ASSERT_TRUE(relay);
    const auto joiner = NetLink::connect("127.0.0.1", relay->getPort());
    ASSERT_TRUE(joiner);

    std::vector<Bytes> atHost, atJoiner;
    bool hostConnected = false, joinerConnected = false, disconnected = false;
    uint32_t joinerOnHost = 0, hostOnJoiner = 0;
    const auto poll = [&](uint32_t wait)
    {
        NetEvent event;
        while (host->poll(event, wait))
        {
            wait = 0;
            if (event.type == NetEvent::Type::CONNECTED)
            {
                hostConnected = true;
                joinerOnHost = event.peer;
            }
            else if (event.type == NetEvent::Type::RECEIVED)
                atHost.push_back(event.data);
            else
                disconnected = true;
        }
        while (joiner->poll(event, 0))
        {
            if (event.type == NetEvent::Type::CONNECTED)
            {
                joinerConnected = true;
                hostOnJoiner = event.peer;
            }
            else if (event.type == NetEvent::Type::RECEIVED)
                atJoiner.push_back(event.data);
            else
                disconnected = true;
        }
    };
    ASSERT_TRUE(pumpUntil(poll, [&] { return (hostConnected && joinerConnected) || disconnected; }));
    ASSERT_FALSE(disconnected);

    // One packet each way per round, as a race sends its steps, so that they travel in many
    // datagrams and some are lost.
    constexpr uint32_t COUNT = 300;
    std::vector<Bytes> sent;
    for (uint32_t i = 0; i < COUNT; ++i)
    {
        sent.push_back(Bytes{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0x5a});
        joiner->send(hostOnJoiner, sent.back());
        host->send(joinerOnHost, sent.back());
        poll(1);
    }
    ASSERT_TRUE(pumpUntil(poll, [&]
                          { return (atHost.size() == COUNT && atJoiner.size() == COUNT) || disconnected; }));
    EXPECT_FALSE(disconnected);
    EXPECT_EQ(sent, atHost);
    EXPECT_EQ(sent, atJoiner);
    // Seed 3 loses the 17th datagram toward the host (and the 4th back), and far more than 17
    // travel each way.
    EXPECT_GT(relay->getDropped(), 0u);
    EXPECT_GT(relay->getForwarded(), COUNT);
}
