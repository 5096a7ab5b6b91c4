// An online race packet through the decoder the game runs on everything that arrives. What
// decodes must encode back to the very same bytes (every message has one encoding) and decode
// again to an equal message.
#include "online/Protocol.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string reason;
    const auto message = Grimvale::decode(data, size, reason);
    if (!message)
    {
        if (reason.empty())
        {
            std::fprintf(stderr, "a refused packet without a reason\n");
            std::abort();
        }
        return 0;
    }
    const std::vector<uint8_t> again = Grimvale::encode(*message);
    if (again != std::vector<uint8_t>(data, data + size))
    {
        std::fprintf(stderr, "%s encodes to other bytes than it was decoded from\n",
                     Grimvale::messageName(*message));
        std::abort();
    }
    const auto twice = Grimvale::decode(again.data(), again.size(), reason);
    if (!twice || !(*twice == *message))
    {
        std::fprintf(stderr, "%s does not decode to itself: %s\n", Grimvale::messageName(*message),
                     reason.c_str());
        std::abort();
    }
    return 0;
}
