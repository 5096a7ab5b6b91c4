/*
 * Turns each Message alternative into a packet and back. encode writes the header and then lets
 * std::visit pick the put overload for the message's type. decode checks size, magic, kind and
 * version, then readKind dispatches on the variant index to a read overload. That overload pulls
 * fields through a Fields wrapper over a PacketReader, and Fields keeps only the first range or
 * duplicate problem, so decode asks good() once and then refuses trailing bytes. MESSAGE_NAMES is
 * indexed by variant index, both for logging and for truncation reasons.
 */
#include "Protocol.h"

#include "PacketReader.h"
#include "PacketWriter.h"

#include "tessel/events/GamepadButton.h"
#include "tessel/events/KeyboardKey.h"

#include <array>
#include <cstring>

namespace Grimvale
{
namespace
{
constexpr char MAGIC[4] = {'G', 'V', 'R', 'C'};
// Magic, u16 version and u8 kind: 7 bytes come before any field.
constexpr std::size_t HEADER_BYTES = 4 + 2 + 1;
// Pads covered by GAMEPAD action codes, which run pad * GamepadButton::COUNT + button.
constexpr int GAMEPADS = 8;

// Indexed by variant index, so each kind added to Message needs its name here, at the same place.
constexpr std::array<const char*, std::variant_size_v<Message>> MESSAGE_NAMES = {
    "Hello",     "Welcome",   "Refusal",     "Roster",  "StartRace",   "StepInput",  "StepBundle",
    "StateHash", "OutOfSync", "DelayChange", "Waiting", "MachineLeft", "BackToLobby"};

// Field writers, one per message.
void put(PacketWriter& out, const std::vector<Action>& actions)
{
    // A count byte, then 6 bytes per action: family, kind and the code as an i32.
    out.u8(static_cast<uint8_t>(actions.size()));
    for (std::size_t i = 0; i < actions.size() && i < UINT8_MAX; ++i)
    {
        out.u8(static_cast<uint8_t>(actions[i].family));
        out.u8(static_cast<uint8_t>(actions[i].kind));
        out.i32(actions[i].code);
    }
}
void put(PacketWriter& out, const Hello& m)
{
    out.u16(m.version);
    out.string(m.name);
}
void put(PacketWriter& out, const Welcome& m)
{
    out.u8(m.machine);
    out.u8(m.delay);
}
void put(PacketWriter& out, const Refusal& m)
{
    out.u16(m.hostVersion);
    out.string(m.reason);
}
void put(PacketWriter& out, const Roster& m)
{
    out.u8(static_cast<uint8_t>(m.machines.size()));
    for (std::size_t i = 0; i < m.machines.size() && i < UINT8_MAX; ++i)
    {
        out.u8(m.machines[i].first);
        out.string(m.machines[i].second);
    }
}
void put(PacketWriter& out, const StartRace& m)
{
    out.i32(m.levelId);
    out.string(m.fileName);
    out.u8(m.mode);
    out.u32(m.firstStep);
    out.u8(m.delay);
    out.u8(static_cast<uint8_t>(m.machines.size()));
    for (std::size_t i = 0; i < m.machines.size() && i < UINT8_MAX; ++i)
        out.u8(m.machines[i]);
}
void put(PacketWriter& out, const StepInput& m)
{
    out.u32(m.step);
    put(out, m.actions);
}
void put(PacketWriter& out, const StepBundle& m)
{
    out.u32(m.step);
    out.u8(static_cast<uint8_t>(m.machines.size()));
    for (std::size_t i = 0; i < m.machines.size() && i < UINT8_MAX; ++i)
    {
        out.u8(m.machines[i].machine);
        put(out, m.machines[i].actions);
    }
}
void put(PacketWriter& out, const StateHash& m)
{
    out.u32(m.step);
    out.u64(m.hash);
}
void put(PacketWriter& out, const OutOfSync& m)
{
    out.u32(m.step);
    out.string(m.stateText);
}
void put(PacketWriter& out, const DelayChange& m)
{
    out.u32(m.fromStep);
    out.u8(m.delay);
}
void put(PacketWriter& out, const Waiting& m)
{
    out.u8(m.machine);
}
void put(PacketWriter& out, const MachineLeft& m)
{
    out.u8(m.machine);
    out.u32(m.step);
}
void put(PacketWriter& out, const BackToLobby& m)
{
    out.u32(m.step);
}

// Reads fields and checks each as it comes; the first problem is kept as the reason, and every
// later check passes quietly so that a decoder reads straight through and asks good() at the end.
class Fields
{
public:
    Fields(PacketReader& in, const char* message) : in(in), message(message) {}

    // False both after a recorded problem and after the reader ran out of bytes; in the second
    // case reason() falls back to "truncated Welcome" and the like.
    bool good() const { return problem.empty() && in.ok(); }
    std::string reason() const
    {
        if (!problem.empty())
            return problem;
        return std::string("truncated ") + message;
    }
    void fail(std::string why)
    {
        // A problem is recorded only while the reader is still fine, so a cut-off packet reports
        // truncation rather than an error caused by the zeros that failed reads return.
        if (problem.empty() && in.ok())
            problem = std::move(why);
    }

    uint8_t machine(const char* what = "machine")
    {
        const uint8_t value = in.u8();
        // The range is checked only after a successful read, because a failed read yields 0.
        if (in.ok() && value >= MAX_MACHINES)
            fail(std::string(what) + " " + std::to_string(value) + " out of range");
        return value;
    }
    uint8_t delay()
    {
        const uint8_t value = in.u8();
        if (in.ok() && (value < MIN_DELAY || value > MAX_DELAY))
            fail("delay " + std::to_string(value) + " out of range");
        return value;
    }
    // A count of items before them, at most limit.
    std::size_t count(std::size_t limit, const char* items)
    {
        const std::size_t value = in.u8();
        if (in.ok() && value > limit)
            fail("too many " + std::string(items) + " (" + std::to_string(value) + ")");
        // Gives 0 after any problem, so the caller's resize and loop read nothing more.
        return good() ? value : 0;
    }
    std::string text(std::size_t limit, const char* what, bool refuseNul)
    {
        std::string value = in.string();
        // A failed read has already marked the reader, and no partial text is kept.
        if (!in.ok())
            return {};
        // The length is checked first, so a name that is both too long and holds a NUL reports
        // only its length.
        if (value.size() > limit)
            fail(std::string(what) + " too long");
        else if (refuseNul && value.find('\0') != std::string::npos)
            fail(std::string(what) + " with a NUL byte");
        return value;
    }
    std::vector<Action> actions()
    {
        // Each action takes 6 bytes: family, kind and code.
        std::vector<Action> list(count(MAX_ACTIONS_PER_STEP, "actions"));
        for (Action& action : list)
        {
            const uint8_t family = in.u8();
            const uint8_t kind = in.u8();
            action.code = in.i32();
            // A short packet stops the loop, and the reader's failure makes decode report
            // truncation.
            if (!in.ok())
                break;
            // Family must lie in KEY..GAMEPAD (1..4) and kind in PRESS..RELEASE (1..3) before the
            // casts, so no value outside the enums is stored. The code is then checked against
            // that family's limit: for example, a MOUSE code of 9 fails against maxActionCode's 7.
            if (family < static_cast<uint8_t>(InputFamily::KEY) ||
                family > static_cast<uint8_t>(InputFamily::GAMEPAD))
                fail("unknown input family " + std::to_string(family));
            else if (kind < static_cast<uint8_t>(ActionKind::PRESS) ||
                     kind > static_cast<uint8_t>(ActionKind::RELEASE))
                fail("unknown action kind " + std::to_string(kind));
            else
            {
                action.family = static_cast<InputFamily>(family);
                action.kind = static_cast<ActionKind>(kind);
                if (action.code < 0 || action.code > maxActionCode(action.family))
                    fail("action code " + std::to_string(action.code) + " out of range for " +
                         familyName(action.family));
            }
        }
        return list;
    }
    // Refuses a machine named twice in one list.
    void once(uint8_t machine, uint32_t& seen)
    {
        // Skips after any problem and for machine numbers of 8 or more, which machine() has
        // already refused; this also keeps the shift within the 32-bit mask.
        if (!good() || machine >= MAX_MACHINES)
            return;
        // Take a list naming machines 0, 3, 3: the first 3 sets bit 3 (mask 0b1001), and the
        // second finds that bit set and fails.
        if (seen & (1u << machine))
            fail("machine " + std::to_string(machine) + " twice");
        seen |= 1u << machine;
    }

    PacketReader& in;

private:
    const char* message;
    std::string problem;
};

Message read(Fields& f, Hello)
{
    Hello m;
    // Not range-checked here; decode compares it with the header's version after all fields are
    // read.
    m.version = f.in.u16();
    m.name = f.text(MAX_NAME_BYTES, "name", true);
    return m;
}
Message read(Fields& f, Welcome)
{
    Welcome m;
    m.machine = f.machine();
    m.delay = f.delay();
    return m;
}
Message read(Fields& f, Refusal)
{
    Refusal m;
    m.hostVersion = f.in.u16();
    m.reason = f.text(MAX_REASON_BYTES, "reason", false);
    return m;
}
Message read(Fields& f, Roster)
{
    Roster m;
    uint32_t seen = 0;
    m.machines.resize(f.count(MAX_MACHINES, "machines"));
    for (auto& [machine, name] : m.machines)
    {
        machine = f.machine();
        f.once(machine, seen);
        name = f.text(MAX_NAME_BYTES, "name", true);
    }
    return m;
}
Message read(Fields& f, StartRace)
{
    StartRace m;
    m.levelId = f.in.i32();
    m.fileName = f.text(MAX_FILE_NAME_BYTES, "file name", true);
    m.mode = f.in.u8();
    // Checked only when the read succeeded, as with the other range checks.
    if (f.in.ok() && m.mode > MAX_MODE)
        f.fail("mode " + std::to_string(m.mode) + " out of range");
    m.firstStep = f.in.u32();
    m.delay = f.delay();
    uint32_t seen = 0;
    m.machines.resize(f.count(MAX_MACHINES, "machines"));
    for (uint8_t& machine : m.machines)
    {
        machine = f.machine();
        f.once(machine, seen);
    }
    return m;
}
Message read(Fields& f, StepInput)
{
    StepInput m;
    m.step = f.in.u32();
    m.actions = f.actions();
    return m;
}
Message read(Fields& f, StepBundle)
{
    StepBundle m;
    m.step = f.in.u32();
    uint32_t seen = 0;
    m.machines.resize(f.count(MAX_MACHINES, "machines"));
    for (MachineActions& entry : m.machines)
    {
        entry.machine = f.machine();
        f.once(entry.machine, seen);
        entry.actions = f.actions();
    }
    return m;
}
Message read(Fields& f, StateHash)
{
    StateHash m;
    m.step = f.in.u32();
    m.hash = f.in.u64();
    return m;
}
Message read(Fields& f, OutOfSync)
{
    OutOfSync m;
    m.step = f.in.u32();
    m.stateText = f.text(MAX_STATE_TEXT_BYTES, "state text", false);
    return m;
}
Message read(Fields& f, DelayChange)
{
    DelayChange m;
    m.fromStep = f.in.u32();
    m.delay = f.delay();
    return m;
}
Message read(Fields& f, Waiting)
{
    Waiting m;
    m.machine = f.in.u8();
    // Reads the raw byte instead of calling f.machine(), because NO_MACHINE (255) is allowed here
    // besides 0..7.
    if (f.in.ok() && m.machine >= MAX_MACHINES && m.machine != NO_MACHINE)
        f.fail("machine " + std::to_string(m.machine) + " out of range");
    return m;
}
Message read(Fields& f, MachineLeft)
{
    MachineLeft m;
    m.machine = f.machine();
    m.step = f.in.u32();
    return m;
}
Message read(Fields& f, BackToLobby)
{
    BackToLobby m;
    m.step = f.in.u32();
    return m;
}

// The reader of the message at place index of Message.
template <std::size_t... I> Message readKind(std::size_t index, Fields& fields, std::index_sequence<I...>)
{
    using Reader = Message (*)(Fields&);
    // A static table built from the pack, with one captureless lambda per variant alternative,
    // each turned into a function pointer. The default-constructed alternative only selects the
    // read overload. index must be below the variant size, which decode checks before calling.
    static constexpr Reader READERS[] = {[](Fields& f)
                                         { return read(f, std::variant_alternative_t<I, Message>{}); }...};
    return READERS[index](fields);
}
} // namespace

int32_t maxActionCode(InputFamily family)
{
    switch (family)
    {
    case InputFamily::KEY:
        // KEY codes run from 0 up to KEY_COUNT - 1.
        return static_cast<int32_t>(tessel::KeyboardKey::KEY_COUNT) - 1;
    case InputFamily::MOUSE:
        return 7;
    case InputFamily::TOUCH:
        return 1023;
    case InputFamily::GAMEPAD:
        // The last button of pad 7 gives 8 * COUNT - 1, the highest code.
        return GAMEPADS * static_cast<int32_t>(tessel::GamepadButton::COUNT) - 1;
    }
    // Reached only for a value outside the four enumerators; decode validates the family before it
    // asks for the limit.
    return -1;
}

const char* familyName(InputFamily family)
{
    switch (family)
    {
    case InputFamily::KEY:
        return "KEY";
    case InputFamily::MOUSE:
        return "MOUSE";
    case InputFamily::TOUCH:
        return "TOUCH";
    case InputFamily::GAMEPAD:
        return "GAMEPAD";
    }
    return "?";
}

const char* messageName(const Message& message)
{
    // Indexes the table by the active alternative, so it relies on MESSAGE_NAMES following
    // Message's order.
    return MESSAGE_NAMES[message.index()];
}

std::vector<uint8_t> encode(const Message& message)
{
    PacketWriter out;
    for (char c : MAGIC)
        out.u8(static_cast<uint8_t>(c));
    // A Hello carries its sender's version in the header too, so that every packet is the one
    // encoding of its message.
    const Hello* hello = std::get_if<Hello>(&message);
    out.u16(hello ? hello->version : PROTOCOL_VERSION);
    // The kind is the index plus one, so 0 names no message: Hello is 1 and BackToLobby 13.
    out.u8(static_cast<uint8_t>(message.index() + 1));
    // std::visit calls the put overload that matches the held alternative.
    std::visit([&out](const auto& m) { put(out, m); }, message);
    return out.take();
}

std::optional<Message> decode(const uint8_t* data, std::size_t size, std::string& reason)
{
    // The size limit is checked first, so an oversized packet is never parsed.
    if (size > MAX_PACKET_BYTES)
    {
        reason = "oversized packet";
        return std::nullopt;
    }
    // Fewer than 7 bytes cannot hold a header, but with at least 4 the magic is still compared. So
    // 5 bytes of some other data read as foreign, while "GVRC" plus one byte reads as short.
    if (size < HEADER_BYTES)
    {
        reason = size >= sizeof MAGIC && std::memcmp(data, MAGIC, sizeof MAGIC) != 0 ? "foreign packet"
                                                                                     : "short packet";
        return std::nullopt;
    }
    if (std::memcmp(data, MAGIC, sizeof MAGIC) != 0)
    {
        reason = "foreign packet";
        return std::nullopt;
    }
    // The reader starts past the magic; the version and kind reads cannot fail here, because at
    // least 3 bytes remain.
    PacketReader in(data + sizeof MAGIC, size - sizeof MAGIC);
    const uint16_t version = in.u16();
    const uint8_t kind = in.u8();
    // Kind 6 gives index 5, StepInput; kind 0 or 14 is refused.
    if (kind == 0 || kind > std::variant_size_v<Message>)
    {
        reason = "unknown message " + std::to_string(kind);
        return std::nullopt;
    }
    const std::size_t index = kind - 1u;
    // Hello's index comes from the variant rather than a literal, so it follows Message's order.
    const bool isHello = index == Message(Hello{}).index();
    // Another version is refused before any field is read, since its fields may differ; a Hello
    // goes on so that the host can read the joiner's version.
    if (version != PROTOCOL_VERSION && !isHello)
    {
        reason = "version " + std::to_string(version);
        return std::nullopt;
    }
    Fields fields(in, MESSAGE_NAMES[index]);
    // Dispatches to the read overload for this index; its result counts only if the fields turn
    // out good.
    Message message = readKind(index, fields, std::make_index_sequence<std::variant_size_v<Message>>{});
    if (!fields.good())
    {
        reason = fields.reason();
        return std::nullopt;
    }
    // Checked only after the fields are good, so trailing bytes are reported only for an otherwise
    // well-formed message.
    if (!in.atEnd())
    {
        reason = "trailing bytes";
        return std::nullopt;
    }
    // A Hello whose field version differs from the header's is refused, matching encode, which
    // writes the same version in both places, so each message has one packet.
    if (isHello && std::get<Hello>(message).version != version)
    {
        reason = "hello of version " + std::to_string(std::get<Hello>(message).version) + " in a version " +
                 std::to_string(version) + " packet";
        return std::nullopt;
    }
    // Cleared on success, so a reason left over from an earlier failed decode does not linger.
    reason.clear();
    return message;
}

// Each operator compares every field; vector members compare element by element through these same
// operators.
bool operator==(const Action& a, const Action& b)
{
    return a.family == b.family && a.kind == b.kind && a.code == b.code;
}
bool operator==(const MachineActions& a, const MachineActions& b)
{
    return a.machine == b.machine && a.actions == b.actions;
}
bool operator==(const Hello& a, const Hello& b)
{
    return a.version == b.version && a.name == b.name;
}
bool operator==(const Welcome& a, const Welcome& b)
{
    return a.machine == b.machine && a.delay == b.delay;
}
bool operator==(const Refusal& a, const Refusal& b)
{
    return a.hostVersion == b.hostVersion && a.reason == b.reason;
}
bool operator==(const Roster& a, const Roster& b)
{
    return a.machines == b.machines;
}
bool operator==(const StartRace& a, const StartRace& b)
{
    return a.levelId == b.levelId && a.fileName == b.fileName && a.mode == b.mode &&
           a.firstStep == b.firstStep && a.delay == b.delay && a.machines == b.machines;
}
bool operator==(const StepInput& a, const StepInput& b)
{
    return a.step == b.step && a.actions == b.actions;
}
bool operator==(const StepBundle& a, const StepBundle& b)
{
    return a.step == b.step && a.machines == b.machines;
}
bool operator==(const StateHash& a, const StateHash& b)
{
    return a.step == b.step && a.hash == b.hash;
}
bool operator==(const OutOfSync& a, const OutOfSync& b)
{
    return a.step == b.step && a.stateText == b.stateText;
}
bool operator==(const DelayChange& a, const DelayChange& b)
{
    return a.fromStep == b.fromStep && a.delay == b.delay;
}
bool operator==(const Waiting& a, const Waiting& b)
{
    return a.machine == b.machine;
}
bool operator==(const MachineLeft& a, const MachineLeft& b)
{
    return a.machine == b.machine && a.step == b.step;
}
bool operator==(const BackToLobby& a, const BackToLobby& b)
{
    return a.step == b.step;
}
} // namespace Grimvale
