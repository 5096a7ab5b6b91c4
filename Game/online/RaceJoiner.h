#pragma once

#include "online/RaceSession.h"

#include <memory>
#include <optional>
#include <string>

namespace Grimvale
{
class ImpairedRelay;

// A joiner's part in an online race: says hello to the host, follows the roster, the races the
// host starts and ends and the input delay it chooses, sends this machine's inputs and hashes to the
// host and runs the host's bundles. The steps the host sent before it left are run before the race
// ends here.
class RaceJoiner : public RaceSession
{
public:
    // Starts joining the host at address:port; through `impairment`, when given, the link runs
    // through a relay that delays and drops datagrams (for tests). Empty when the address does
    // not resolve (logged).
    static std::unique_ptr<RaceJoiner> create(const std::string& address, uint16_t port,
                                              const std::string& name, const Impairment* impairment);
    ~RaceJoiner() override;

    bool isHost() const override { return false; }
    void setOwnLevelFile(const std::string& file) override { ownLevelFile = file; }
    std::optional<StartRace> takeStart() override;
    bool takeBackToLobby() override;

private:
    RaceJoiner(std::unique_ptr<NetLink> netLink, const std::string& name);

    void handleConnected(uint32_t peer) override;
    void handleDisconnected(uint32_t peer) override;
    void handleMessage(uint32_t peer, const Message& message) override;
    void handleSpare(uint32_t peer, const Message& message) override;
    void afterService() override;
    std::vector<uint32_t> stepPeers() const override { return {hostPeer}; }
    void handOnInputs(const std::vector<StepInput>& stamped) override;
    void handOnHash(uint32_t step, uint64_t hash) override;
    std::size_t disconnectAll() override;

    void handleStart(const StartRace& start);
    void handleBundle(const StepBundle& bundle);
    void handleOutOfSync(const OutOfSync& outOfSync);
    void refused(const Refusal& refusal);

    std::unique_ptr<ImpairedRelay> relay;
    bool connected = false;
    bool hostGone = false;
    bool welcomed = false;
    uint32_t hostPeer = 0;
    std::optional<StartRace> pendingStart;
    std::string ownLevelFile;
    bool pendingLobby = false;
};
} // namespace Grimvale
