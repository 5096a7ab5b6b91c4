/*
 * Turns the command-line switches and the menus' requests into one owned race session, and follows
 * that session every frame until it ends. Creation checks the switches, stopping the run with an
 * exit status on bad input, then may start hosting or joining, and registers an engine update
 * callback. Each start goes through adopt, which leaves any earlier race, resets the per-race
 * flags and publishes the session through the shared theRace pointer. Each update services the
 * session; once it has an ending, followEnding handles it a single time, may stop the run and
 * picks the next screen along with its failure text.
 */
#include "races/RaceDirector.h"

#include "menus/JoinMenu.h"
#include "menus/MainMenu.h"
#include "online/ImpairedRelay.h"
#include "online/NetAddress.h"
#include "online/NetLink.h"
#include "online/RaceHost.h"
#include "online/RaceJoiner.h"
#include "online/RaceSession.h"
#include "races/RaceLobby.h"
#include "scenes/Game.h"
#include "scenes/Notices.h"
#include "tessel/core/Clock.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/scene/SceneManager.h"

#include <cstdlib>
#include <optional>

namespace Grimvale
{
namespace
{
const char* const HOST_SWITCH = "--host";
const char* const JOIN_SWITCH = "--join";
const char* const NAME_SWITCH = "--name";
const char* const WAIT_SWITCH = "--wait-for";
// A testing aid: the link to the host runs through a relay that delays and drops datagrams,
// "DELAY_MS,JITTER_MS,LOSS_PERCENT,SEED".
const char* const IMPAIR_SWITCH = "--net-impair";
// -test names a level file; here it is read only to give a joiner its own level.
const char* const TEST_SWITCH = "-test";

// Tells a switch that is absent (nullopt) from one given with an empty value, which a bare --host
// without a port relies on.
std::optional<std::string> valueOf(const char* name)
{
    const auto& values = tessel::theEngine().getRunOptions().gameValues;
    const auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

// A whole number within [lowest, highest], digits only.
std::optional<uint32_t> wholeNumber(const std::string& text, uint32_t lowest, uint32_t highest)
{
    // Ten digits at most keeps the value below 10^10, so strtoull cannot overflow and the range
    // check alone decides; signs, spaces and empty text are refused. For example "65536" against
    // 0..65535 passes the digit test and then fails the range.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value < lowest || value > highest)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Exactly four comma-separated whole numbers: delay, jitter, loss and seed. Loss is limited to
// 0..100 and the others to 0..10000. For example "120,30,5,7" gives delay 120, jitter 30, loss 5
// and seed 7, while "120,30,5" and "120,30,5,7,8" are both refused.
std::optional<Impairment> impairmentOf(const std::string& text)
{
    Impairment impairment;
    uint32_t* const fields[] = {&impairment.delayMilliseconds, &impairment.jitterMilliseconds,
                                &impairment.lossPercent, &impairment.seed};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::size_t comma = text.find(',', start);
        // The first three fields must end at a comma and the fourth must not, so a missing field
        // and an extra field are both refused.
        if ((comma == std::string::npos) != (i == 3))
            return std::nullopt;
        // When comma is npos the substr count runs past the end, so the field is the rest of the
        // text.
        const auto value = wholeNumber(text.substr(start, comma - start), 0, i == 2 ? 100 : 10000);
        if (!value)
            return std::nullopt;
        *fields[i] = *value;
        // After the last field this wraps npos round to zero, but the loop ends before start is
        // read again.
        start = comma + 1;
    }
    // Jitter above the delay is refused, e.g. "20,30,0,1".
    if (impairment.jitterMilliseconds > impairment.delayMilliseconds)
        return std::nullopt;
    return impairment;
}

// Any of a fixed step, a frame count, a replay or a report makes the run scripted; only scripted
// runs stop on an out-of-sync ending.
bool isScriptedRun()
{
    const auto& options = tessel::theEngine().getRunOptions();
    return options.fixedStep || options.frames || !options.replay.empty() || !options.report.empty();
}

// Logs the reason, sets the exit status and asks the engine to exit; the caller still goes on and
// returns normally afterwards.
void stopRun(const std::string& line, int status)
{
    tessel::log("%s; the run stops with exit status %d", line.c_str(), status);
    tessel::theEngine().setExitStatus(status);
    tessel::theEngine().exit();
}

// Always false, so a check can end its caller with return refuse(...); the status is the engine's
// bad-input one.
bool refuse(const std::string& line)
{
    stopRun(line, tessel::Engine::EXIT_BAD_INPUT);
    return false;
}
} // namespace

const std::vector<std::string>& RaceDirector::getSwitches()
{
    static const std::vector<std::string> switches = {JOIN_SWITCH, NAME_SWITCH, WAIT_SWITCH, IMPAIR_SWITCH};
    return switches;
}

const std::vector<std::string>& RaceDirector::getOptionalSwitches()
{
    static const std::vector<std::string> switches = {HOST_SWITCH};
    return switches;
}

// Null when init refused a switch or could not start the race asked for; by then the run has
// already been told to stop.
std::unique_ptr<RaceDirector> RaceDirector::create()
{
    std::unique_ptr<RaceDirector> director(new RaceDirector());
    if (!director->init())
        return nullptr;
    return director;
}

// The shared theRaceStarter and theRace pointers are cleared only while they still point to this
// director and its session, so another owner's values are left alone.
RaceDirector::~RaceDirector()
{
    tessel::theEngine().removeUpdateCallback(updateCallback);
    if (theRaceStarter == this)
        theRaceStarter = nullptr;
    if (session && theRace == session.get())
        theRace = nullptr;
}

// Switch checks come first, then the name, and only then may a race start, so a bad name stops the
// run before any port is opened.
bool RaceDirector::init()
{
    const auto host = valueOf(HOST_SWITCH);
    const auto join = valueOf(JOIN_SWITCH);
    // --wait-for and --net-impair only mean something in a race, so without --host or --join their
    // mere presence is refused.
    if (!host && !join)
        for (const char* needsRace : {WAIT_SWITCH, IMPAIR_SWITCH})
            if (valueOf(needsRace))
                return refuse(std::string(needsRace) + " needs --host or --join");
    if (host && join)
        return refuse("--host and --join cannot both be given");
    name = valueOf(NAME_SWITCH).value_or("");
    // The limit counts bytes, not characters; bytes from 0x80 up pass the control-character test
    // below.
    if (name.size() > MAX_NAME_BYTES)
        return refuse("Invalid value '" + name + "' for --name: at most " + std::to_string(MAX_NAME_BYTES) +
                      " bytes");
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return refuse("Invalid value for --name: no control characters");
    // Without --host or --join no race starts here, and the director only waits for the menus.
    if ((host || join) && !startFromCommandLine())
        return false;
    // The callback and theRaceStarter are installed only once every check has passed.
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float) { update(); };
    tessel::theEngine().addUpdateCallback(updateCallback);
    theRaceStarter = this;
    return true;
}

bool RaceDirector::startFromCommandLine()
{
    const auto host = valueOf(HOST_SWITCH);
    const auto join = valueOf(JOIN_SWITCH);
    std::optional<Impairment> impairment;
    // The impairment is parsed and checked for either role, but only the joining path passes it
    // on.
    if (const auto text = valueOf(IMPAIR_SWITCH))
    {
        impairment = impairmentOf(*text);
        if (!impairment)
            return refuse("Invalid value '" + *text +
                          "' for --net-impair: DELAY_MS,JITTER_MS,LOSS_PERCENT,SEED");
    }
    uint32_t waitFor = 0;
    if (const auto text = valueOf(WAIT_SWITCH))
    {
        // A count from 0 to MAX_MACHINES - 1; a valid count without --host is still refused, with
        // the same message.
        const auto count = wholeNumber(*text, 0, MAX_MACHINES - 1);
        if (!count || !host)
            return refuse("Invalid value '" + *text + "' for --wait-for: a number of machines from 0 to " +
                          std::to_string(MAX_MACHINES - 1) + ", with --host");
        waitFor = *count;
    }
    std::string address;
    uint16_t port = DEFAULT_PORT;
    // A bare --host keeps DEFAULT_PORT; "0" passes as a port number and is handed on as is.
    if (host && !host->empty())
    {
        const auto number = wholeNumber(*host, 0, 65535);
        if (!number)
            return refuse("Invalid value '" + *host + "' for --host: a port from 0 to 65535");
        port = static_cast<uint16_t>(*number);
    }
    // For --join, split is given DEFAULT_PORT as the fallback for a HOST without :PORT.
    if (join && !NetAddress::split(*join, DEFAULT_PORT, address, port))
        return refuse("Invalid value '" + *join + "' for --join: HOST or HOST:PORT");

    // Both roles together were already refused in init. A start that fails here is not bad input:
    // it stops the run with the load-failed status.
    auto started = host ? startHosting(port, waitFor) : startJoining(address, port, impairment);
    if (!started)
    {
        stopRun(host ? "Could not host a race on port " + std::to_string(port)
                     : "Could not join a race on " + *join,
                tessel::Engine::EXIT_LOAD_FAILED);
        return false;
    }
    adopt(std::move(started));
    return true;
}

std::unique_ptr<RaceSession> RaceDirector::startHosting(uint16_t port, std::size_t waitFor) const
{
    // setWaitFor reaches only a session that was actually created.
    auto hosting = RaceHost::create(port, name);
    if (hosting)
        hosting->setWaitFor(waitFor);
    return hosting;
}

std::unique_ptr<RaceSession> RaceDirector::startJoining(const std::string& address, uint16_t port,
                                                        const std::optional<Impairment>& impairment) const
{
    auto joining = RaceJoiner::create(address, port, name, impairment ? &*impairment : nullptr);
    // A joiner given a level races that file whatever the host names (tests give one machine a
    // different level this way).
    if (joining)
        if (const auto level = valueOf(TEST_SWITCH))
            joining->setOwnLevelFile(*level);
    return joining;
}

void RaceDirector::adopt(std::unique_ptr<RaceSession> newSession)
{
    // Leaving first ends any earlier race and drops theRace, so the director owns at most one
    // session, and the flags below start afresh.
    leaveRace();
    session = std::move(newSession);
    joinedFromMenu = false;
    leftWithoutLevel = false;
    endingHandled = false;
    // Zero means no exit deadline is pending.
    stopAt = 0;
    theRace = session.get();
}

bool RaceDirector::canRace() const
{
    return NetLink::isAvailable();
}

bool RaceDirector::hostRace(uint16_t port)
{
    std::unique_ptr<RaceSession> started = RaceHost::create(port, name);
    // Another program on the usual port: any free one will do, the host screen says which.
    if (!started && port != 0)
        started = RaceHost::create(0, name);
    if (!started)
    {
        // The menus read this through getFailure; every success clears it.
        failure = "Could not open a port for the race";
        return false;
    }
    adopt(std::move(started));
    failure.clear();
    return true;
}

bool RaceDirector::joinRace(const std::string& text)
{
    std::string address;
    uint16_t port = DEFAULT_PORT;
    if (!NetAddress::split(text, DEFAULT_PORT, address, port))
    {
        tessel::log("Cannot join \"%s\": not HOST or HOST:PORT", text.c_str());
        failure = "\"" + text + "\" is not an address: type HOST or HOST:PORT";
        return false;
    }
    // Menu joins never take an impairment; that is a command-line aid only.
    std::unique_ptr<RaceSession> started = RaceJoiner::create(address, port, name, nullptr);
    if (!started)
    {
        failure = "Could not find the host \"" + address + "\"";
        return false;
    }
    adopt(std::move(started));
    // These are set after adopt, because adopt resets joinedFromMenu to false.
    joinedAddress = text;
    joinedFromMenu = true;
    failure.clear();
    return true;
}

void RaceDirector::leaveWithoutLevel()
{
    if (!session)
        return;
    // Set before leave so that followEnding names the missing level instead of the session's
    // message, and counts this ending as never getting in.
    leftWithoutLevel = true;
    session->leave();
}

void RaceDirector::leaveRace()
{
    if (!session)
        return;
    // theRace is cleared before the session is destroyed, so nothing reaches a freed session
    // through it.
    if (theRace == session.get())
        theRace = nullptr;
    session->leave();
    session.reset();
}

std::shared_ptr<tessel::scene::Scene> RaceDirector::createFirstScene() const
{
    // Null lets the host start on the usual first screen; a joiner starts in the lobby.
    if (!session || session->isHost())
        return nullptr;
    return RaceLobby::create();
}

void RaceDirector::update()
{
    if (!session)
        return;
    // Servicing comes before the ending check, so an ending that arrives this frame is handled in
    // the same frame.
    session->service();
    followEnding();
}

void RaceDirector::followEnding()
{
    if (session->getEnding() == RaceSession::Ending::NONE)
        return;
    auto& engine = tessel::theEngine();
    // Checked on every frame after the ending, ahead of the once-only guard, so the run exits as
    // soon as the grace time set below has passed.
    if (stopAt && tessel::nowMicroseconds() >= stopAt)
        engine.exit();
    if (endingHandled)
        return;
    endingHandled = true;
    const bool outOfSync = session->getEnding() == RaceSession::Ending::OUT_OF_SYNC;
    // An out-of-sync scripted run gets the write-failed status at once but keeps running 500 000
    // µs before the check above exits it.
    if (outOfSync && isScriptedRun())
    {
        engine.setExitStatus(tessel::Engine::EXIT_WRITE_FAILED);
        stopAt = tessel::nowMicroseconds() + OUT_OF_SYNC_GRACE_MICROSECONDS;
    }
    // Kept for the report; no scene takes part in it any more.
    if (theRace == session.get())
        theRace = nullptr;
    // The race of --join is what the run was for: one that never let this machine in stops it.
    if (!joinedFromMenu && !session->isHost() && neverGotIn())
        stopRun("Could not join a race on " + valueOf(JOIN_SWITCH).value_or("") + ": " +
                    (leftWithoutLevel ? "the race's level is not here" : session->getEndingMessage()),
                tessel::Engine::EXIT_LOAD_FAILED);
    // A stopRun above only asks the engine to exit, so the scene still changes below. neverIn
    // covers just unreachable and refused: a menu join that was refused returns to JoinMenu with
    // the ending message, and one the player left returns there with an empty message.
    const bool neverIn = session->getEnding() == RaceSession::Ending::UNREACHABLE ||
                         session->getEnding() == RaceSession::Ending::REFUSED;
    const bool left = session->getEnding() == RaceSession::Ending::LEFT;
    if (joinedFromMenu && (neverIn || left))
    {
        // The player fixes the address, tries again later or joins another race where they typed
        // the address.
        failure = neverIn ? session->getEndingMessage() : std::string();
        engine.getSceneManager()->setScene(JoinMenu::create(failure));
        return;
    }
    // A race the player left goes back to the main menu without a notice; every other ending is
    // posted as a notice first.
    if (!left && theNotices)
        theNotices->add(session->getEndingMessage());
    engine.getSceneManager()->setScene(MainMenu::create());
}

bool RaceDirector::neverGotIn() const
{
    switch (session->getEnding())
    {
    case RaceSession::Ending::UNREACHABLE:
    case RaceSession::Ending::REFUSED:
        return true;
    // A joiner learns who is in once it is let in.
    case RaceSession::Ending::HOST_LEFT:
        return session->getMembers().empty();
    case RaceSession::Ending::LEFT:
        // A plain leave is not a failure to get in; only a leave for a missing level counts.
        return leftWithoutLevel;
    default:
        return false;
    }
}

void RaceDirector::writeReport(tessel::ReportWriter& writer) const
{
    // Null when no session was ever adopted or the last one was left; an ended session that is
    // still owned is written out in full.
    if (!session)
    {
        writer.Null();
        return;
    }
    writer.StartObject();
    writer.Key("host");
    writer.Bool(session->isHost());
    writer.Key("machine");
    writer.Uint(session->getLocalMachine());
    writer.Key("port");
    writer.Uint(session->getPort());
    writer.Key("delay");
    writer.Uint(session->getDelay());
    writer.Key("machines");
    writer.StartArray();
    // Only the names are written, in the session's member order.
    for (const auto& [machine, member] : session->getMembers())
        writer.String(member.name.c_str());
    writer.EndArray();
    writer.Key("ending");
    writer.String(session->getEndingMessage().c_str());
    writer.Key("bytesSent");
    writer.Uint64(session->getBytesSent());
    writer.Key("bytesReceived");
    writer.Uint64(session->getBytesReceived());
    writer.Key("droppedPackets");
    writer.Uint64(session->getDroppedPackets());
    writer.Key("longestWaitMs");
    // Microseconds become milliseconds as a double, e.g. 12 345 µs is written as 12.345.
    writer.Double(static_cast<double>(session->getLongestWaitMicroseconds()) / 1000.0);
    writer.EndObject();
}
} // namespace Grimvale
