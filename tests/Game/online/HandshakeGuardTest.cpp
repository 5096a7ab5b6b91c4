#include "online/HandshakeGuard.h"
#include "online/EnetRuntime.h"
#include "online/NetLink.h"
#include "online/Protocol.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Grimvale::HandshakeGuard;
using Grimvale::NetEvent;
using Grimvale::NetLink;
using Type = NetEvent::Type;
using Bytes = std::vector<uint8_t>;

namespace
{
// Each round services the ends for a few milliseconds; the bound on rounds only stops a hang
// (about 20 s, where a handshake is given up after 3 s and a joiner that cannot get in gives up
// after 3.5 s).
constexpr int ROUNDS = 4000;
constexpr uint32_t WAIT_MS = 5;
// The host of a race: seven joiners.
constexpr std::size_t JOINERS = Grimvale::MAX_MACHINES - 1;

static_assert(sizeof(ENetProtocolConnect) == 48, "ENet's connection request as it travels");

// ENet's connection request as a joiner sends it: a header naming no peer yet, then CONNECT.
Bytes connectRequest(uint32_t connectId)
{
    ENetProtocolHeader header{};
    header.peerID = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
    ENetProtocolConnect connect{};
    connect.header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    connect.header.channelID = 0xFF;
    connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    connect.incomingSessionID = 0xFF;
    connect.outgoingSessionID = 0xFF;
    connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
    connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    connect.channelCount = ENET_HOST_TO_NET_32(2);
    connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    connect.connectID = connectId;
    Bytes bytes(sizeof(header) + sizeof(connect));
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), &connect, sizeof(connect));
    return bytes;
}

// A UDP socket of its own on 127.0.0.1 that sends connection requests and never answers.
class Forger
{
public:
    Forger() : socket(::socket(AF_INET, SOCK_DGRAM, 0))
    {
        sockaddr_in address = loopback(0);
        bound =
            socket >= 0 && bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Forger()
    {
        if (socket >= 0)
            close(socket);
    }
    Forger(const Forger&) = delete;
    Forger& operator=(const Forger&) = delete;

    bool request(uint16_t port, uint32_t connectId) const
    {
        const Bytes bytes = connectRequest(connectId);
        const sockaddr_in address = loopback(port);
        return bound &&
               sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                      sizeof(address)) == static_cast<ssize_t>(bytes.size());
    }

private:
    static sockaddr_in loopback(uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    int socket;
    bool bound = false;
};

// `count` requests from `ports` ports of their own, each request with a connect ID of its own.
struct Burst
{
    const char* name;
    std::size_t ports;
    std::size_t count;
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << burst.name;
}

// Sends the burst in rounds small enough for the host's receive buffer, the host serviced after
// each, so that it has handled every request before anything else comes.
void forge(std::vector<std::unique_ptr<Forger>>& forgers, const Burst& burst, uint16_t port,
           const std::function<void()>& service)
{
    constexpr std::size_t PER_ROUND = 50;
    while (forgers.size() < burst.ports)
        forgers.push_back(std::make_unique<Forger>());
    for (std::size_t i = 0; i < burst.count; ++i)
    {
        ASSERT_TRUE(forgers[i % burst.ports]->request(port, static_cast<uint32_t>(0x5EED0000 + i)));
        if ((i + 1) % PER_ROUND == 0 || i + 1 == burst.count)
            service();
    }
}

// One end of a link and what it has seen.
struct End
{
    std::unique_ptr<NetLink> link;
    std::vector<NetEvent> events;

    void poll(uint32_t wait)
    {
        NetEvent event;
        while (link && link->poll(event, wait))
        {
            events.push_back(event);
            wait = 0;
        }
    }
    std::size_t count(Type type) const
    {
        std::size_t n = 0;
        for (const NetEvent& event : events)
            n += event.type == type;
        return n;
    }
};

bool pumpUntil(const std::vector<End*>& ends, const std::function<bool()>& done)
{
    for (int round = 0; round < ROUNDS && !done(); ++round)
        for (End* end : ends)
            end->poll(WAIT_MS);
    return done();
}

std::string burstName(const ::testing::TestParamInfo<Burst>& info)
{
    return info.param.name;
}

class ForgedRequests : public ::testing::TestWithParam<Burst>
{
};

// A bare ENet host as the race's, its requests watched by a guard.
class HandshakeGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Grimvale::EnetRuntime::start());
        ENetAddress address{ENET_HOST_ANY, 0};
        host = enet_host_create(&address, JOINERS + HandshakeGuard::SPARE_PEERS, 2, 0, 0);
        ASSERT_NE(nullptr, host);
        ENetAddress bound{};
        ASSERT_EQ(0, enet_socket_get_address(host->socket, &bound));
        port = bound.port;
        guard = std::make_unique<HandshakeGuard>(host);
    }
    void TearDown() override
    {
        guard.reset();
        if (host)
            enet_host_destroy(host);
    }

    void service(uint32_t wait = 0)
    {
        ENetEvent event;
        while (enet_host_service(host, &event, wait) > 0)
            wait = 0;
        guard->giveUpStale();
    }
    std::size_t handshakes() const
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < host->peerCount; ++i)
            n += host->peers[i].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
        return n;
    }

    ENetHost* host = nullptr;
    uint16_t port = 0;
    std::unique_ptr<HandshakeGuard> guard;
    std::vector<std::unique_ptr<Forger>> forgers;
};
} // namespace

TEST_F(HandshakeGuardTest, AnAddressHasOneHandshakeUnderWayAndNoneOutlastsTheTimeout)
{
    // Many requests from one port: the latest stands for them all.
    ASSERT_NO_FATAL_FAILURE(forge(forgers, Burst{"one port", 1, 100}, port, [this] { service(); }));
    EXPECT_EQ(1u, handshakes());
    EXPECT_EQ(99u, guard->getGivenUp());
    // More than the host has places for, from as many ports: the newest take the places.
    ASSERT_NO_FATAL_FAILURE(forge(forgers, Burst{"many ports", 300, 300}, port, [this] { service(); }));
    EXPECT_EQ(host->peerCount, handshakes());

    // Nobody answers: every handshake is given up, long before ENet's own 30 s.
    for (int round = 0; round < ROUNDS && handshakes() > 0; ++round)
        service(WAIT_MS);
    EXPECT_EQ(0u, handshakes());
}

TEST_P(ForgedRequests, NeverKeepAJoinerOutNorCutOffOneIn)
{
    End host;
    host.link = NetLink::listen(0, JOINERS);
    ASSERT_TRUE(host.link);
    const uint16_t port = host.link->getPort();
    End racing;
    racing.link = NetLink::connect("127.0.0.1", port);
    ASSERT_TRUE(racing.link);
    ASSERT_TRUE(
        pumpUntil({&host, &racing},
                  [&] { return racing.count(Type::CONNECTED) == 1 && host.count(Type::CONNECTED) == 1; }));

    // The burst, then a joiner: it gets in at its first request, and the one in stays in.
    std::vector<std::unique_ptr<Forger>> forgers;
    ASSERT_NO_FATAL_FAILURE(forge(forgers, GetParam(), port, [&] { host.poll(0); }));
    End late;
    late.link = NetLink::connect("127.0.0.1", port);
    ASSERT_TRUE(late.link);
    ASSERT_TRUE(pumpUntil({&host, &racing, &late},
                          [&]
                          {
                              return late.count(Type::DISCONNECTED) > 0 ||
                                     (late.count(Type::CONNECTED) == 1 && host.count(Type::CONNECTED) == 2);
                          }));
    EXPECT_EQ(1u, late.count(Type::CONNECTED)) << "the joiner after the burst could not get in";
    EXPECT_EQ(2u, host.count(Type::CONNECTED));

    const Bytes hello = {1, 2, 3};
    racing.link->send(0, hello);
    racing.link->flush();
    ASSERT_TRUE(pumpUntil({&host, &racing, &late}, [&] { return host.count(Type::RECEIVED) == 1; }));
    EXPECT_EQ(0u, host.count(Type::DISCONNECTED));
    EXPECT_EQ(0u, racing.count(Type::DISCONNECTED));
}

INSTANTIATE_TEST_SUITE_P(HandshakeGuardTest, ForgedRequests,
                         ::testing::Values(Burst{"EightPorts", 8, 8}, Burst{"ThreeHundredPorts", 300, 300},
                                           Burst{"OnePortManyTimes", 1, 300}),
                         burstName);
