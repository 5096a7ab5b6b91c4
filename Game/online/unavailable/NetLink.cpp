// The link of a build without ENet (the Windows build): no race can be hosted or joined, and the
// game says so instead of failing to link.
#include "online/NetLink.h"

#include "online/HandshakeGuard.h"
#include "tessel/core/Log.h"

namespace Grimvale
{
namespace
{
std::unique_ptr<NetLink> unavailable()
{
    tessel::log("Online races are not in this build");
    return nullptr;
}
} // namespace

bool NetLink::isAvailable()
{
    return false;
}

std::vector<std::string> NetLink::localAddresses()
{
    return {};
}

std::unique_ptr<NetLink> NetLink::listen(uint16_t /*port*/, std::size_t /*maxPeers*/)
{
    return unavailable();
}

std::unique_ptr<NetLink> NetLink::connect(const std::string& /*host*/, uint16_t /*port*/)
{
    return unavailable();
}

NetLink::~NetLink() = default;

bool NetLink::poll(NetEvent& /*event*/, uint32_t /*waitMilliseconds*/)
{
    return false;
}

void NetLink::send(uint32_t /*peer*/, const std::vector<uint8_t>& /*bytes*/) {}

void NetLink::sendSpare(uint32_t /*peer*/, const std::vector<uint8_t>& /*bytes*/) {}

void NetLink::flush() {}

void NetLink::disconnect(uint32_t /*peer*/) {}

uint16_t NetLink::getPort() const
{
    return 0;
}

uint32_t NetLink::roundTripMilliseconds(uint32_t /*peer*/) const
{
    return 0;
}

void NetLink::takeCounters() const {}

uint64_t NetLink::getBytesSent() const
{
    return 0;
}

uint64_t NetLink::getBytesReceived() const
{
    return 0;
}

std::string NetLink::describePeer(uint32_t /*peer*/) const
{
    return {};
}
} // namespace Grimvale
