#pragma once

#include <cstdint>
#include <string>

namespace Grimvale
{
// An address as a player types it: "host" or "host:port", the host a name or a dotted IPv4
// address.
class NetAddress
{
public:
    // Splits text into host and port; port is defaultPort when none is given. False for an empty
    // host, or a port that is not a number from 1 to 65535.
    static bool split(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port);
};
} // namespace Grimvale
