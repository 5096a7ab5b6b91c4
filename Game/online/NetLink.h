#pragma once

#include "tessel/core/Noncopyable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _ENetEvent;
struct _ENetHost;

namespace Grimvale
{
class HandshakeGuard;

struct NetEvent
{
    enum class Type
    {
        CONNECTED,
        RECEIVED,
        DISCONNECTED
    };
    Type type;
    uint32_t peer;
    std::vector<uint8_t> data;
    // A spare copy (sendSpare): it may be lost, come twice or overtake what was sent before it.
    bool spare = false;
};

// One machine's end of the online links, over ENet: the host listens for joiners, a joiner
// connects to the host. Packets are reliable and ordered on one channel. A peer is a small
// number (its place in ENet's peer table) that stays valid until its DISCONNECTED event.
//
// A peer that goes silent (its process killed, its cable pulled) is declared DISCONNECTED once a
// packet to it has gone unanswered for PEER_TIMEOUT_MAXIMUM_MS (or PEER_TIMEOUT_MINIMUM_MS after
// ENet's retries have backed off PEER_TIMEOUT_LIMIT times), instead of ENet's 30 s: ENet pings
// every 500 ms when nothing else travels, so a live peer always answers in time, and a main loop
// that stalls for a few seconds does not lose its peers. ENet checks at its retransmission times
// (0.5, 1.5, 3.5, 7.5 s... from the first send on a new link), so a silent peer goes between
// about 2.5 and 7.5 s; a join that nobody answers gives up at the 3.5 s check, by the shorter
// CONNECT_TIMEOUT_MAXIMUM_MS, which applies until the link is made.
//
// A listening link gives up connection attempts that do not complete within a few seconds
// (`HandshakeGuard`), so that requests nobody follows up cannot keep joiners out.
class NetLink : public tessel::Noncopyable
{
public:
    static constexpr uint32_t PEER_TIMEOUT_LIMIT = 32;
    static constexpr uint32_t PEER_TIMEOUT_MINIMUM_MS = 2000;
    static constexpr uint32_t PEER_TIMEOUT_MAXIMUM_MS = 5000;
    static constexpr uint32_t CONNECT_TIMEOUT_MAXIMUM_MS = 3000;
    // What ENet itself accepts; received packets above MAX_PACKET_BYTES but within this are
    // counted and dropped here, larger ones are dropped by ENet unseen.
    static constexpr std::size_t ENET_PACKET_LIMIT = 1024 * 1024;

    // Listens on 0.0.0.0:port for maxPeers joiners, with room beyond them for connection attempts
    // under way (a joiner past maxPeers may still connect: the race turns it away); port 0 picks
    // a free one. Empty on failure, logged ("Could not host on port 7777: Address already in use").
    static std::unique_ptr<NetLink> listen(uint16_t port, std::size_t maxPeers);
    // Whether this build has links at all (a build without ENet has not).
    static bool isAvailable();
    // This machine's IPv4 addresses, for the players to tell their friends: the network's first,
    // "127.0.0.1" when it has none; empty in a build without links.
    static std::vector<std::string> localAddresses();
    // Starts connecting to host:port (a name or a dotted address); CONNECTED, or DISCONNECTED when
    // nobody answers, arrives through poll. Empty, logged, when the address does not resolve.
    static std::unique_ptr<NetLink> connect(const std::string& host, uint16_t port);
    // Tells every peer at once and destroys the host.
    ~NetLink();

    // Services ENet, waiting up to waitMilliseconds for something to happen; false when nothing did.
    bool poll(NetEvent& event, uint32_t waitMilliseconds = 0);
    // Reliable, ordered, channel 0; goes out at the next poll or flush. Ignored for a peer that
    // is not connected.
    void send(uint32_t peer, const std::vector<uint8_t>& bytes);
    // Unreliable and unordered, on a channel of its own: a spare copy of something sent reliably,
    // which may come sooner than the reliable one when a datagram is lost.
    void sendSpare(uint32_t peer, const std::vector<uint8_t>& bytes);
    void flush();
    // Graceful: what was sent before still arrives, then DISCONNECTED follows on both sides.
    void disconnect(uint32_t peer);

    // ENet's smoothed round trip; 0 for a peer that is not connected.
    uint32_t roundTripMilliseconds(uint32_t peer) const;
    // The bound port: the real one when listening on port 0; a joiner's once it has sent (0 before).
    uint16_t getPort() const;
    uint64_t getBytesSent() const;
    uint64_t getBytesReceived() const;
    // Received packets dropped for being larger than MAX_PACKET_BYTES.
    uint64_t getOversizedDrops() const { return oversizedDrops; }
    // "127.0.0.1:51234"; empty for a peer number that names nobody.
    std::string describePeer(uint32_t peer) const;

private:
    explicit NetLink(_ENetHost* host);
    // One service of ENet; when nothing happened, the stale connection attempts are given up.
    bool service(_ENetEvent& got, uint32_t waitMilliseconds);
    // Moves ENet's 32-bit traffic counters into ours before they can wrap.
    void takeCounters() const;

    _ENetHost* host;
    // A listening link's; none for a joiner's.
    std::unique_ptr<HandshakeGuard> guard;
    uint64_t oversizedDrops = 0;
    mutable uint64_t bytesSent = 0;
    mutable uint64_t bytesReceived = 0;
};
} // namespace Grimvale
