/*
 * Wraps one ENet host. listen opens a host with room for maxPeers plus HandshakeGuard::SPARE_PEERS
 * and attaches a guard; connect opens a one-peer host and starts joining. poll turns ENet events
 * into NetEvents that name a peer by its index in the host's table, the index that send,
 * sendSpare, disconnect and the queries take. Byte counts are drained from ENet's totals into
 * 64-bit sums on events, on flush and when read.
 */
#include "NetLink.h"

#include "EnetRuntime.h"
#include "HandshakeGuard.h"
#include "Protocol.h"

#include "tessel/core/Log.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

namespace Grimvale
{
namespace
{
// Channel 0 carries everything reliably and in order; channel 1 carries spare copies that may be
// lost or come in any order.
constexpr std::size_t CHANNELS = 2;
constexpr enet_uint8 SPARE_CHANNEL = 1;

// Callers zero errno before enet_host_create, so a nonzero value belongs to that attempt;
// otherwise a generic reason is given.
std::string systemReason()
{
    return errno != 0 ? std::strerror(errno) : "ENet could not open the socket";
}

// connect passes CONNECT_TIMEOUT_MAXIMUM_MS for the join attempt; poll reapplies the default
// maximum once the peer connects.
void limitTimeouts(ENetPeer* peer, uint32_t maximum = NetLink::PEER_TIMEOUT_MAXIMUM_MS)
{
    enet_peer_timeout(peer, NetLink::PEER_TIMEOUT_LIMIT, NetLink::PEER_TIMEOUT_MINIMUM_MS, maximum);
}

// ENet refuses to send, or to reassemble from fragments, a packet larger than this host limit.
void limitPackets(ENetHost* host)
{
    host->maximumPacketSize = NetLink::ENET_PACKET_LIMIT;
}
} // namespace

bool NetLink::isAvailable()
{
    return true;
}

std::vector<std::string> NetLink::localAddresses()
{
    std::vector<std::string> network;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        tessel::log("Could not list this machine's addresses: %s", std::strerror(errno));
    // After a failed getifaddrs the list stays null and the loop does nothing.
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        in_addr address{};
        std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr,
                    sizeof(address));
        char text[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &address, text, sizeof(text)))
            continue;
        // 127.x.x.x reaches only this machine: no use to a friend elsewhere.
        if ((ntohl(address.s_addr) >> 24) != 127)
            network.emplace_back(text);
    }
    if (interfaces)
        freeifaddrs(interfaces);
    if (network.empty())
        network.emplace_back("127.0.0.1");
    return network;
}

// A port of 0 lets the system choose one, which getPort reads back.
std::unique_ptr<NetLink> NetLink::listen(uint16_t port, std::size_t maxPeers)
{
    if (!EnetRuntime::start())
        return nullptr;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    errno = 0;
    ENetHost* host = enet_host_create(&address, maxPeers + HandshakeGuard::SPARE_PEERS, CHANNELS, 0, 0);
    if (!host)
    {
        tessel::log("Could not host on port %u: %s", port, systemReason().c_str());
        return nullptr;
    }
    limitPackets(host);
    std::unique_ptr<NetLink> link(new NetLink(host));
    link->guard = std::make_unique<HandshakeGuard>(host);
    return link;
}

std::unique_ptr<NetLink> NetLink::connect(const std::string& hostName, uint16_t port)
{
    if (!EnetRuntime::start())
        return nullptr;
    ENetAddress address;
    if (enet_address_set_host(&address, hostName.c_str()) != 0)
    {
        tessel::log("Could not find the host \"%s\"", hostName.c_str());
        return nullptr;
    }
    address.port = port;
    errno = 0;
    // One peer slot, the one enet_host_connect takes for the host.
    ENetHost* host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!host)
    {
        tessel::log("Could not open a socket to join %s:%u: %s", hostName.c_str(), port,
                    systemReason().c_str());
        return nullptr;
    }
    limitPackets(host);
    ENetPeer* peer = enet_host_connect(host, &address, CHANNELS, 0);
    if (!peer)
    {
        tessel::log("Could not start joining %s:%u", hostName.c_str(), port);
        enet_host_destroy(host);
        return nullptr;
    }
    limitTimeouts(peer, CONNECT_TIMEOUT_MAXIMUM_MS);
    return std::unique_ptr<NetLink>(new NetLink(host));
}

NetLink::NetLink(ENetHost* host) : host(host) {}

NetLink::~NetLink()
{
    // The guard hooks into the host: it goes first.
    guard.reset();
    // enet_peer_disconnect_now sends a disconnect notice at once without awaiting an
    // acknowledgement; idle and zombie peers are skipped.
    for (std::size_t i = 0; i < host->peerCount; ++i)
    {
        ENetPeer* peer = &host->peers[i];
        if (peer->state != ENET_PEER_STATE_DISCONNECTED && peer->state != ENET_PEER_STATE_ZOMBIE)
            enet_peer_disconnect_now(peer, 0);
    }
    enet_host_destroy(host);
}

// Returns at most one event per call. An oversized packet is freed and counted, and servicing
// continues with no wait, so after a drop only what is already waiting is taken.
bool NetLink::poll(NetEvent& event, uint32_t waitMilliseconds)
{
    ENetEvent got;
    while (service(got, waitMilliseconds))
    {
        takeCounters();
        // The peer's index in the host's table, found by pointer subtraction.
        const uint32_t peer = static_cast<uint32_t>(got.peer - host->peers);
        switch (got.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            // Replaces the joining timeout with the default ceiling.
            limitTimeouts(got.peer);
            event = NetEvent{NetEvent::Type::CONNECTED, peer, {}};
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            event = NetEvent{NetEvent::Type::DISCONNECTED, peer, {}};
            return true;
        case ENET_EVENT_TYPE_RECEIVE:
        {
            const ENetPacket* packet = got.packet;
            if (packet->dataLength > MAX_PACKET_BYTES)
            {
                ++oversizedDrops;
                enet_packet_destroy(got.packet);
                waitMilliseconds = 0;
                continue;
            }
            event = NetEvent{NetEvent::Type::RECEIVED, peer,
                             std::vector<uint8_t>(packet->data, packet->data + packet->dataLength),
                             got.channelID == SPARE_CHANNEL};
            enet_packet_destroy(got.packet);
            return true;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    takeCounters();
    return false;
}

// The guard looks for stale handshakes only after a service that returned no event (or failed),
// when ENet has handled everything received; a call that yields an event skips it.
bool NetLink::service(ENetEvent& got, uint32_t waitMilliseconds)
{
    if (enet_host_service(host, &got, waitMilliseconds) > 0)
        return true;
    if (guard)
        guard->giveUpStale();
    return false;
}

// Indexes out of range or for peers not connected are ignored. A packet ENet refuses, such as one
// over the host limit, is freed here.
void NetLink::send(uint32_t peer, const std::vector<uint8_t>& bytes)
{
    if (peer >= host->peerCount || host->peers[peer].state != ENET_PEER_STATE_CONNECTED)
        return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(&host->peers[peer], 0, packet) != 0)
        enet_packet_destroy(packet);
}

void NetLink::sendSpare(uint32_t peer, const std::vector<uint8_t>& bytes)
{
    if (peer >= host->peerCount || host->peers[peer].state != ENET_PEER_STATE_CONNECTED)
        return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(&host->peers[peer], SPARE_CHANNEL, packet) != 0)
        enet_packet_destroy(packet);
}

// Sends everything queued now rather than at the next service.
void NetLink::flush()
{
    enet_host_flush(host);
    takeCounters();
}

// The disconnect goes out after packets already queued for the peer.
void NetLink::disconnect(uint32_t peer)
{
    if (peer < host->peerCount)
        enet_peer_disconnect_later(&host->peers[peer], 0);
}

// 0 when the socket's address cannot be read.
uint16_t NetLink::getPort() const
{
    ENetAddress bound;
    return enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : 0;
}

uint32_t NetLink::roundTripMilliseconds(uint32_t peer) const
{
    const bool connected = peer < host->peerCount && host->peers[peer].state == ENET_PEER_STATE_CONNECTED;
    return connected ? host->peers[peer].roundTripTime : 0;
}

// ENet keeps 32-bit running totals; moving them into 64-bit sums and zeroing them on each take
// keeps the sums from wrapping as long as takes come often enough.
void NetLink::takeCounters() const
{
    bytesSent += host->totalSentData;
    bytesReceived += host->totalReceivedData;
    host->totalSentData = 0;
    host->totalReceivedData = 0;
}

uint64_t NetLink::getBytesSent() const
{
    takeCounters();
    return bytesSent;
}

uint64_t NetLink::getBytesReceived() const
{
    takeCounters();
    return bytesReceived;
}

// The peer's IP and port joined by a colon; empty for a bad index, a disconnected peer or an IP
// that cannot be written out.
std::string NetLink::describePeer(uint32_t peer) const
{
    if (peer >= host->peerCount || host->peers[peer].state == ENET_PEER_STATE_DISCONNECTED)
        return {};
    char ip[64];
    if (enet_address_get_host_ip(&host->peers[peer].address, ip, sizeof ip) != 0)
        return {};
    return std::string(ip) + ":" + std::to_string(host->peers[peer].address.port);
}
} // namespace Grimvale
