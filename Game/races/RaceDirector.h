#pragma once

#include "races/RaceStarter.h"
#include "tessel/core/Noncopyable.h"
#include "tessel/core/UpdateCallback.h"
#include "tessel/harness/Harness.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessel::scene
{
class Scene;
}

namespace Grimvale
{
class RaceSession;
struct Impairment;

// This machine's online races, started from the menus or the command line: --host [PORT] hosts
// (with -test FILE the race is on that level at once, once --wait-for N machines have joined),
// --join HOST[:PORT] follows a host, --name NAME names this machine's players. It owns the race
// session, follows it every frame (a race that ends returns to the main menu saying why; out of
// sync, a scripted run stops with exit status 3; a race of --join that never let this machine in,
// the run stops with exit status 4) and adds the race to the run report.
class RaceDirector : public tessel::Noncopyable, public RaceStarter
{
public:
    // How long an out-of-sync run goes on so that the machines trade their states for the log.
    static constexpr uint64_t OUT_OF_SYNC_GRACE_MICROSECONDS = 500'000;

    // The switches taking a value, and --host, whose port may be left out.
    static const std::vector<std::string>& getSwitches();
    static const std::vector<std::string>& getOptionalSwitches();

    // A malformed switch, or a race asked for that cannot be hosted or joined, stops the run
    // (exit status 2 or 4) with one line saying why; the director is then empty.
    static std::unique_ptr<RaceDirector> create();
    ~RaceDirector() override;

    // RaceStarter.
    bool canRace() const override;
    bool hostRace(uint16_t port) override;
    bool joinRace(const std::string& address) override;
    void leaveRace() override;
    void leaveWithoutLevel() override;
    const std::string& getFailure() const override { return failure; }
    const std::string& getJoinedAddress() const override { return joinedAddress; }

    // The screen a joiner starts on; empty for the host, who starts as usual.
    std::shared_ptr<tessel::scene::Scene> createFirstScene() const;
    void update();
    void writeReport(tessel::ReportWriter& writer) const;

private:
    RaceDirector() = default;
    bool init();
    bool startFromCommandLine();
    std::unique_ptr<RaceSession> startHosting(uint16_t port, std::size_t waitFor) const;
    std::unique_ptr<RaceSession> startJoining(const std::string& address, uint16_t port,
                                              const std::optional<Impairment>& impairment) const;
    void followEnding();
    // Whether the race ended before this machine got to run it: nobody answered, the host said no
    // or left before letting it in, or the level started is not here.
    bool neverGotIn() const;
    void adopt(std::unique_ptr<RaceSession> newSession);

    std::unique_ptr<RaceSession> session;
    std::string name;
    std::string failure;
    std::string joinedAddress;
    // A race joined from the join screen: a host that cannot be reached or says no sends the
    // player back there, to the address they typed.
    bool joinedFromMenu = false;
    // This machine left the race because the level started could not be loaded here.
    bool leftWithoutLevel = false;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
    bool endingHandled = false;
    uint64_t stopAt = 0;
};
} // namespace Grimvale
