#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Grimvale
{
// The messages of an online race and their packets. A packet is the magic "GVRC", the protocol
// version (u16), the message kind (u8, its place in Message plus one), then the fields,
// little-endian, strings as a u16 length and the bytes. Nothing that arrives is trusted: decode
// checks every field against the limits below and refuses trailing bytes.
//
// A packet of another version is refused, except a Hello: so that a host can tell a joiner which
// version it runs, Hello must keep kind 1 and its fields in every version to come (the header
// then carries the sender's version, as the Hello does). Bump PROTOCOL_VERSION with any change to
// the packets, and add new kinds at the end of Message.
constexpr uint16_t PROTOCOL_VERSION = 1;
constexpr uint16_t DEFAULT_PORT = 7777;
constexpr uint8_t MAX_MACHINES = 8; // the host and up to 7 joiners; machine 0 is the host
constexpr std::size_t MAX_PACKET_BYTES = 64 * 1024;
constexpr std::size_t MAX_NAME_BYTES = 32;
constexpr std::size_t MAX_ACTIONS_PER_STEP = 64; // per machine and step
constexpr std::size_t MAX_STATE_TEXT_BYTES = 48 * 1024;
constexpr std::size_t MAX_FILE_NAME_BYTES = 255;
constexpr std::size_t MAX_REASON_BYTES = 200;
constexpr uint8_t MIN_DELAY = 1;
constexpr uint8_t MAX_DELAY = 15;
constexpr uint8_t MAX_MODE = 2;
constexpr uint8_t NO_MACHINE = 255; // Waiting: the race waits for nobody

enum class InputFamily : uint8_t
{
    KEY = 1,
    MOUSE = 2,
    TOUCH = 3,
    GAMEPAD = 4
};
enum class ActionKind : uint8_t
{
    PRESS = 1,
    REPEAT = 2,
    RELEASE = 3
};

// One press, repeat or release. Codes: KEY a tessel::KeyboardKey below KEY_COUNT, MOUSE 0..7,
// TOUCH 0..1023, GAMEPAD pad * GamepadButton::COUNT + button for pads 0..7.
struct Action
{
    InputFamily family;
    ActionKind kind;
    int32_t code;
};
// The highest code each family accepts.
int32_t maxActionCode(InputFamily family);
const char* familyName(InputFamily family);

struct MachineActions
{
    uint8_t machine;
    std::vector<Action> actions;
};

struct Hello // joiner -> host; decodes whatever its version, so the host can say which it runs
{
    uint16_t version;
    std::string name;
};
struct Welcome // host -> joiner
{
    uint8_t machine;
    uint8_t delay;
};
struct Refusal // host -> joiner, then disconnect
{
    uint16_t hostVersion;
    std::string reason;
};
struct Roster // host -> all: who is in
{
    std::vector<std::pair<uint8_t, std::string>> machines;
};
struct StartRace // host -> all
{
    int32_t levelId = 0;
    std::string fileName;
    uint8_t mode = 0;
    uint32_t firstStep = 0;
    uint8_t delay = 0;
    std::vector<uint8_t> machines;
};
struct StepInput // joiner -> host: its own actions for a step
{
    uint32_t step;
    std::vector<Action> actions;
};
struct StepBundle // host -> joiners: every machine's actions for a step
{
    uint32_t step;
    std::vector<MachineActions> machines;
};
struct StateHash // joiner -> host
{
    uint32_t step;
    uint64_t hash;
};
struct OutOfSync // either way
{
    uint32_t step;
    std::string stateText;
};
struct DelayChange // host -> joiners
{
    uint32_t fromStep;
    uint8_t delay;
};
struct Waiting // host -> joiners: the machine the race waits for, or NO_MACHINE
{
    uint8_t machine;
};
struct MachineLeft // host -> joiners
{
    uint8_t machine;
    uint32_t step;
};
struct BackToLobby // host -> joiners
{
    uint32_t step;
};

using Message = std::variant<Hello, Welcome, Refusal, Roster, StartRace, StepInput, StepBundle, StateHash,
                             OutOfSync, DelayChange, Waiting, MachineLeft, BackToLobby>;

// The packet of a message. It is written as given: a message outside the limits above makes a
// packet that decode refuses.
std::vector<uint8_t> encode(const Message& message);
// Decodes one packet; nothing for anything malformed, with reason set to a short phrase for the
// log ("short packet", "unknown message 77", "machine 9 out of range", "trailing bytes", ...).
std::optional<Message> decode(const uint8_t* data, std::size_t size, std::string& reason);

// The message's name, "StepBundle", for the log.
const char* messageName(const Message& message);

bool operator==(const Action& a, const Action& b);
bool operator==(const MachineActions& a, const MachineActions& b);
bool operator==(const Hello& a, const Hello& b);
bool operator==(const Welcome& a, const Welcome& b);
bool operator==(const Refusal& a, const Refusal& b);
bool operator==(const Roster& a, const Roster& b);
bool operator==(const StartRace& a, const StartRace& b);
bool operator==(const StepInput& a, const StepInput& b);
bool operator==(const StepBundle& a, const StepBundle& b);
bool operator==(const StateHash& a, const StateHash& b);
bool operator==(const OutOfSync& a, const OutOfSync& b);
bool operator==(const DelayChange& a, const DelayChange& b);
bool operator==(const Waiting& a, const Waiting& b);
bool operator==(const MachineLeft& a, const MachineLeft& b);
bool operator==(const BackToLobby& a, const BackToLobby& b);
} // namespace Grimvale
