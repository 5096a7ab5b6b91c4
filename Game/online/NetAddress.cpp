/*
 * Splits at the first colon, and the text after it must be one to five decimal digits from 1 to
 * 65535, so "host:70000", "host:" and ":80" fail. host is filled in even when the result is false.
 */
#include "NetAddress.h"

namespace Grimvale
{
bool NetAddress::split(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port)
{
    const std::size_t colon = text.find(':');
    host = text.substr(0, colon);
    if (host.empty())
        return false;
    if (colon == std::string::npos)
    {
        port = defaultPort;
        return true;
    }
    const std::string digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5)
        return false;
    uint32_t value = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > UINT16_MAX)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}
} // namespace Grimvale
