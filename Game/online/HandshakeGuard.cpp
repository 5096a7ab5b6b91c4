#include "HandshakeGuard.h"

#include "tessel/core/Clock.h"
#include "tessel/core/Log.h"

#include <enet/enet.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <optional>

namespace Grimvale
{
namespace
{
constexpr uint64_t TIMEOUT_MICROSECONDS = uint64_t{HandshakeGuard::HANDSHAKE_TIMEOUT_MS} * 1000;

// ENet's hook takes no data of ours: each guard is found by its host.
std::map<const _ENetHost*, HandshakeGuard*>& guards()
{
    static std::map<const _ENetHost*, HandshakeGuard*> all;
    return all;
}

bool isHandshake(const ENetPeer& peer)
{
    switch (peer.state)
    {
    case ENET_PEER_STATE_CONNECTING:
    case ENET_PEER_STATE_ACKNOWLEDGING_CONNECT:
    case ENET_PEER_STATE_CONNECTION_PENDING:
    case ENET_PEER_STATE_CONNECTION_SUCCEEDED:
        return true;
    default:
        return false;
    }
}

// The connect ID of a datagram that asks to connect: ENet's CONNECT command, first after a
// header naming no peer yet. Nothing for any other datagram.
std::optional<uint32_t> connectRequest(const uint8_t* data, std::size_t length, bool checksummed)
{
    uint16_t field = 0;
    if (length < sizeof(field))
        return std::nullopt;
    std::memcpy(&field, data, sizeof(field));
    field = ENET_NET_TO_HOST_16(field);
    const unsigned flags = field & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const unsigned peerId =
        field & ~unsigned{ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK};
    // ENet itself drops compressed datagrams: this host has no compressor.
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0)
        return std::nullopt;
    std::size_t headerSize = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0
                                 ? sizeof(ENetProtocolHeader)
                                 : offsetof(ENetProtocolHeader, sentTime);
    if (checksummed)
        headerSize += sizeof(enet_uint32);
    ENetProtocolConnect connect;
    if (length < headerSize + sizeof(connect))
        return std::nullopt;
    std::memcpy(&connect, data + headerSize, sizeof(connect));
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return std::nullopt;
    // As ENet keeps it: in the order it came.
    const uint32_t connectId = connect.connectID;
    return connectId;
}
} // namespace

HandshakeGuard::HandshakeGuard(_ENetHost* host)
    : host(host), seenAt(host->peerCount, 0), seenConnectIds(host->peerCount, 0)
{
    guards()[host] = this;
    host->intercept = &HandshakeGuard::intercept;
}

HandshakeGuard::~HandshakeGuard()
{
    host->intercept = nullptr;
    guards().erase(host);
}

int HandshakeGuard::intercept(_ENetHost* host, _ENetEvent* /*event*/)
{
    const auto guard = guards().find(host);
    if (guard == guards().end())
        return 0;
    if (const auto connectId =
            connectRequest(host->receivedData, host->receivedDataLength, host->checksum != nullptr))
        guard->second->makeRoomForRequest(*connectId);
    // ENet handles the datagram as ever.
    return 0;
}

void HandshakeGuard::makeRoomForRequest(uint32_t connectId)
{
    noteHandshakes(tessel::nowMicroseconds());
    const ENetAddress& from = host->receivedAddress;
    bool room = false;
    std::optional<std::size_t> oldest;
    for (std::size_t i = 0; i < host->peerCount; ++i)
    {
        const ENetPeer& peer = host->peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED)
        {
            room = true;
            continue;
        }
        if (!isHandshake(peer))
            continue;
        if (peer.address.host == from.host && peer.address.port == from.port)
        {
            // The same request sent again, which ENet ignores; or a newer one from the address,
            // which replaces its older one.
            if (peer.connectID == connectId)
                return;
            giveUp(i);
            room = true;
            continue;
        }
        // One whose answer has come back is a joiner's, and about to be reported connected.
        if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && (!oldest || seenAt[i] < seenAt[*oldest]))
            oldest = i;
    }
    if (!room && oldest)
        giveUp(*oldest);
}

void HandshakeGuard::giveUpStale()
{
    const uint64_t now = tessel::nowMicroseconds();
    noteHandshakes(now);
    for (std::size_t i = 0; i < host->peerCount; ++i)
        if (seenAt[i] != 0 && now - seenAt[i] >= TIMEOUT_MICROSECONDS)
            giveUp(i);
    logGivenUp(now);
}

void HandshakeGuard::noteHandshakes(uint64_t now)
{
    for (std::size_t i = 0; i < host->peerCount; ++i)
    {
        const ENetPeer& peer = host->peers[i];
        if (!isHandshake(peer))
            seenAt[i] = 0;
        else if (seenAt[i] == 0 || seenConnectIds[i] != peer.connectID)
        {
            seenAt[i] = now > 0 ? now : 1;
            seenConnectIds[i] = peer.connectID;
        }
    }
}

void HandshakeGuard::giveUp(std::size_t peer)
{
    // Quietly: the other end never finished its handshake, and ENet would only repeat its answer.
    enet_peer_reset(&host->peers[peer]);
    seenAt[peer] = 0;
    ++givenUp;
}

void HandshakeGuard::logGivenUp(uint64_t now)
{
    // A flood of requests is worth a line now and then, not a line each.
    if (givenUp == loggedGivenUp || (loggedAt != 0 && now - loggedAt < TIMEOUT_MICROSECONDS))
        return;
    tessel::log("Gave up %llu connection attempts that did not complete",
                static_cast<unsigned long long>(givenUp - loggedGivenUp));
    loggedGivenUp = givenUp;
    loggedAt = now;
}
} // namespace Grimvale
