#pragma once

#include "tessel/core/Noncopyable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace Grimvale
{
struct Impairment
{
    uint32_t delayMilliseconds = 0;
    uint32_t jitterMilliseconds = 0;
    uint32_t lossPercent = 0;
    uint32_t seed = 1;
};

// A test aid that makes a link worse: a UDP relay on loopback between one joiner and the host.
// Every datagram is forwarded to the target, and the answers back to whoever sent the first
// datagram, each delayed by delay ± jitter (uniform) and dropped with lossPercent. Each way draws
// from its own generator seeded from the seed, so a seed always drops the same datagrams of a
// direction. Datagrams keep their order only as far as their delays allow. It runs on a thread
// of its own.
class ImpairedRelay : public tessel::Noncopyable
{
public:
    // Listens on 127.0.0.1 on a free port. Empty, logged, when the target does not resolve or no
    // socket can be had.
    static std::unique_ptr<ImpairedRelay> start(const std::string& targetHost, uint16_t targetPort,
                                                const Impairment& impairment);
    // Stops the thread; datagrams still held back are dropped.
    ~ImpairedRelay();

    uint16_t getPort() const { return port; }
    uint64_t getForwarded() const { return forwarded; }
    uint64_t getDropped() const { return dropped; }

private:
    ImpairedRelay(int socket, uint16_t port, uint32_t targetHost, uint16_t targetPort,
                  const Impairment& impairment)
        : socket(socket), port(port), targetHost(targetHost), targetPort(targetPort), impairment(impairment)
    {
    }
    void run();

    int socket;
    uint16_t port;
    uint32_t targetHost;
    uint16_t targetPort;
    Impairment impairment;
    std::atomic<bool> stopping{false};
    std::atomic<uint64_t> forwarded{0};
    std::atomic<uint64_t> dropped{0};
    std::thread thread;
};
} // namespace Grimvale
