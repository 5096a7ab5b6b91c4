#pragma once

#include <cstdint>
#include <string>

namespace Grimvale
{
// How the menus host, join and leave online races: the application owns the race, the scenes
// only ask for one. Each answers whether it worked; why not is in the log and, for the player,
// in the race's ending message or a notice.
class RaceStarter
{
public:
    virtual ~RaceStarter() = default;

    // Whether this build can race online at all (the Windows build has no network library).
    virtual bool canRace() const = 0;
    // Hosts on `port`; when that port is taken, on a free one (the race says which).
    virtual bool hostRace(uint16_t port) = 0;
    // Joins the host at "HOST" or "HOST:PORT".
    virtual bool joinRace(const std::string& address) = 0;
    // Leaves the race of this machine, if any.
    virtual void leaveRace() = 0;
    // The level the host started cannot be loaded here: this machine leaves the race it never got
    // to run (joined from the command line, the run stops with exit status 4).
    virtual void leaveWithoutLevel() = 0;
    // Why the last hostRace or joinRace failed, or why the race joined never let this machine in,
    // in a line for the player; empty after a host or join that worked.
    virtual const std::string& getFailure() const = 0;
    // The address given to the last joinRace that worked in this run; empty before.
    virtual const std::string& getJoinedAddress() const = 0;
};

// The running game's race starter; null while no application runs.
extern RaceStarter* theRaceStarter;
} // namespace Grimvale
