#pragma once

#include "online/RaceSession.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Grimvale
{
// The host's part in an online race (machine 0): welcomes up to seven joiners and tells everyone
// who is in, starts races on a level and ends them, gathers every machine's input for a step into
// one bundle for all, chooses the input delay from the slowest round trip, and referees the
// agreement checks.
class RaceHost : public RaceSession
{
public:
    // Hosts on `port` (0: a free one). Empty when the port cannot be had (logged).
    static std::unique_ptr<RaceHost> create(uint16_t port, const std::string& name);
    ~RaceHost() override;

    bool isHost() const override { return true; }
    void setWaitFor(std::size_t machines) override { waitFor = machines; }
    std::size_t getWaitFor() const override { return waitFor; }
    void startRace(int32_t levelId, const std::string& fileName, uint8_t mode) override;
    void backToLobby() override;

private:
    RaceHost(std::unique_ptr<NetLink> netLink, const std::string& name);

    void handleDisconnected(uint32_t peer) override;
    void handleMessage(uint32_t peer, const Message& message) override;
    void handleSpare(uint32_t peer, const Message& message) override;
    std::vector<uint32_t> stepPeers() const override;
    void handOnInputs(const std::vector<StepInput>& stamped) override;
    void handOnHash(uint32_t step, uint64_t hash) override;
    std::size_t disconnectAll() override;
    void noteReady() override;
    void noteStillWaiting(uint64_t waited) override;
    void sendAgainWhileWaiting() override;

    void handleInput(uint8_t machine, const StepInput& input);
    void handleHash(uint8_t machine, const StateHash& hash);
    void welcome(uint32_t peer, const Hello& hello);
    void machineLeft(uint32_t peer);
    void sendRoster();
    void sendToJoiners(const Message& message, bool racingOnly);
    void sendBundles(const std::vector<StepBundle>& bundles);
    // The start again, spare, to joiners not heard from since.
    void resendStart();
    void checkHashes(uint32_t step);
    void goOutOfSync(uint32_t step, const std::string& otherName);
    void chooseDelay();
    std::optional<uint8_t> machineOfPeer(uint32_t peer) const;

    std::map<uint32_t, uint8_t> peerMachines;
    std::size_t waitFor = 0;
    // The step the input delay was last chosen at.
    std::optional<uint32_t> delayCheckedAt;
    // The other machines' hashes, by step.
    std::map<uint32_t, std::map<uint8_t, uint64_t>> remoteHashes;
    // Whom the joiners were last told the race waits for.
    std::optional<uint8_t> announcedAwaited;
};
} // namespace Grimvale
