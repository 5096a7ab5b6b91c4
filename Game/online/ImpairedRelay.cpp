#include "ImpairedRelay.h"

#include "EnetRuntime.h"

#include "tessel/core/Log.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <queue>
#include <random>
#include <type_traits>
#include <vector>

namespace Grimvale
{
// The header keeps ENet out and holds the socket as the POSIX descriptor it is.
static_assert(std::is_same_v<ENetSocket, int>, "ENet sockets are descriptors on this platform");

namespace
{
using Clock = std::chrono::steady_clock;

// Longest sleep between looks at the stop flag.
constexpr uint32_t IDLE_WAIT_MS = 10;
constexpr std::size_t DATAGRAM_BYTES = 65536;

struct Held
{
    Clock::time_point due;
    uint64_t order; // keeps datagrams due at once in the order they came
    ENetAddress to;
    std::vector<uint8_t> bytes;
};
struct LaterFirst
{
    bool operator()(const Held& a, const Held& b) const
    {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

// One direction's draws: whether a datagram is lost, and how long it is held.
class Way
{
public:
    Way(const Impairment& impairment, uint32_t seed) : impairment(impairment), random(seed) {}

    // The delay for the next datagram, or a negative value when it is lost. Both draws are made for
    // every datagram, so the loss pattern does not depend on the jitter.
    int64_t next()
    {
        const bool lost = random() % 100 < impairment.lossPercent;
        const uint32_t span = 2 * impairment.jitterMilliseconds + 1;
        const int64_t jitter = static_cast<int64_t>(random() % span) - impairment.jitterMilliseconds;
        return lost ? -1 : std::max<int64_t>(0, int64_t{impairment.delayMilliseconds} + jitter);
    }

private:
    Impairment impairment;
    std::mt19937 random;
};
} // namespace

std::unique_ptr<ImpairedRelay> ImpairedRelay::start(const std::string& targetHost, uint16_t targetPort,
                                                    const Impairment& impairment)
{
    if (!EnetRuntime::start())
        return nullptr;
    ENetAddress target;
    if (enet_address_set_host(&target, targetHost.c_str()) != 0)
    {
        tessel::log("The relay could not find the host \"%s\"", targetHost.c_str());
        return nullptr;
    }
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL)
    {
        tessel::log("The relay could not open a socket");
        return nullptr;
    }
    ENetAddress local;
    enet_address_set_host_ip(&local, "127.0.0.1");
    local.port = 0;
    ENetAddress bound;
    if (enet_socket_bind(socket, &local) != 0 ||
        enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1) != 0 ||
        enet_socket_get_address(socket, &bound) != 0)
    {
        tessel::log("The relay could not listen on 127.0.0.1");
        enet_socket_destroy(socket);
        return nullptr;
    }
    std::unique_ptr<ImpairedRelay> relay(
        new ImpairedRelay(socket, bound.port, target.host, targetPort, impairment));
    relay->thread = std::thread([raw = relay.get()] { raw->run(); });
    return relay;
}

ImpairedRelay::~ImpairedRelay()
{
    stopping = true;
    if (thread.joinable())
        thread.join();
    enet_socket_destroy(socket);
}

void ImpairedRelay::run()
{
    ENetAddress target;
    target.host = targetHost;
    target.port = targetPort;
    bool haveClient = false;
    ENetAddress client{};
    // Toward the target and back draw from different generators, both fixed by the seed.
    Way toTarget(impairment, impairment.seed);
    Way toClient(impairment, impairment.seed ^ 0x9e3779b9u);
    std::priority_queue<Held, std::vector<Held>, LaterFirst> held;
    uint64_t order = 0;
    std::vector<uint8_t> buffer(DATAGRAM_BYTES);

    while (!stopping)
    {
        uint32_t wait = IDLE_WAIT_MS;
        if (!held.empty())
        {
            const auto untilDue =
                std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
            wait = static_cast<uint32_t>(std::clamp<int64_t>(untilDue, 0, IDLE_WAIT_MS));
        }
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        if (wait > 0 && enet_socket_wait(socket, &condition, wait) != 0)
            condition = ENET_SOCKET_WAIT_NONE;

        // Takes in everything waiting, then sends everything due.
        for (;;)
        {
            ENetAddress from;
            ENetBuffer data;
            data.data = buffer.data();
            data.dataLength = buffer.size();
            const int length = enet_socket_receive(socket, &from, &data, 1);
            if (length <= 0)
                break;
            const bool fromTarget = from.host == target.host && from.port == target.port;
            if (!fromTarget && !haveClient)
            {
                client = from;
                haveClient = true;
            }
            if (fromTarget ? !haveClient : from.host != client.host || from.port != client.port)
                continue; // nobody to answer yet, or a stranger: this relay serves one joiner
            const int64_t delay = fromTarget ? toClient.next() : toTarget.next();
            if (delay < 0)
            {
                ++dropped;
                continue;
            }
            held.push(Held{Clock::now() + std::chrono::milliseconds(delay), order++,
                           fromTarget ? client : target,
                           std::vector<uint8_t>(buffer.begin(), buffer.begin() + length)});
        }
        const auto now = Clock::now();
        while (!held.empty() && held.top().due <= now)
        {
            const Held& next = held.top();
            ENetBuffer data;
            data.data = const_cast<uint8_t*>(next.bytes.data());
            data.dataLength = next.bytes.size();
            enet_socket_send(socket, &next.to, &data, 1);
            ++forwarded;
            held.pop();
        }
    }
}
} // namespace Grimvale
