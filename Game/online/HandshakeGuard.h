#pragma once

#include "tessel/core/Noncopyable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct _ENetHost;
struct _ENetEvent;

namespace Grimvale
{
// Keeps a listening host open to joiners while connection requests that never complete come in.
// ENet gives every request a peer of the host's table until its handshake completes or times out
// (30 s by ENet's defaults), and a request needs no answer: a few datagrams with made-up source
// ports would take every place. Here a handshake still under way after HANDSHAKE_TIMEOUT_MS is
// given up; an address (IP and port) has at most one under way, a newer request from it
// replacing the older; and a request that finds the table full pushes out the oldest handshake
// still unanswered. The host keeps SPARE_PEERS places beyond its players for handshakes, so that
// a burst must hold more requests than that to push out a joiner's in the round trip it takes
// (a joiner pushed out before the host's answer reached it asks again within a second).
//
// Addresses are told apart by port as well as IP: every machine behind one router, and every
// test process on one machine, shares an IP.
class HandshakeGuard : public tessel::Noncopyable
{
public:
    // A joiner's handshake takes one round trip; ENet sends its half again after 0.5 and 1.5 s.
    static constexpr uint32_t HANDSHAKE_TIMEOUT_MS = 3000;
    static constexpr std::size_t SPARE_PEERS = 32;

    // Watches the requests `host` receives until destroyed; the host outlives it.
    explicit HandshakeGuard(_ENetHost* host);
    ~HandshakeGuard();

    // Gives up the handshakes under way for HANDSHAKE_TIMEOUT_MS or more. After a service of the
    // host that handled everything received: an answer still waiting to be read after this
    // machine stalled is not a handshake left unfinished.
    void giveUpStale();
    // Handshakes given up so far: timed out, replaced or pushed out.
    uint64_t getGivenUp() const { return givenUp; }

private:
    // ENet's hook for every datagram received, ahead of ENet's own handling of it.
    static int intercept(_ENetHost* host, _ENetEvent* event);
    void makeRoomForRequest(uint32_t connectId);
    // Notes when each handshake under way was first seen, and forgets the others.
    void noteHandshakes(uint64_t now);
    void giveUp(std::size_t peer);
    void logGivenUp(uint64_t now);

    _ENetHost* host;
    // Per peer of the table: when its handshake was first seen (0: none under way) and whose it is.
    std::vector<uint64_t> seenAt;
    std::vector<uint32_t> seenConnectIds;
    uint64_t givenUp = 0;
    uint64_t loggedGivenUp = 0;
    uint64_t loggedAt = 0;
};
} // namespace Grimvale
