// The guard of a build without ENet: there is no host for it to watch, and no link makes one.
#include "online/HandshakeGuard.h"

namespace Grimvale
{
HandshakeGuard::HandshakeGuard(_ENetHost* host) : host(host) {}

HandshakeGuard::~HandshakeGuard() = default;

void HandshakeGuard::giveUpStale() {}
} // namespace Grimvale
