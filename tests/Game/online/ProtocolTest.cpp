/*
 * Tests encode and decode for the messages of the Message variant. Every packet starts with four
 * magic bytes, a u16 version and a one-byte kind equal to the variant index plus one, then the
 * message fields. ROUND_TRIPS holds values of each kind that must come through encode and decode
 * unchanged, and MALFORMED holds hand-built packets, each wrong in one way, with the exact reason
 * decode must give. Further tests cover a Hello of another version, every truncation of every
 * round-trip packet, and the fuzz seed files, which must decode and re-encode byte for byte. The
 * expected reason texts assume PROTOCOL_VERSION is 1.
 */
#include "online/Protocol.h"
#include "online/PacketWriter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace Grimvale;

namespace
{
using Bytes = std::vector<uint8_t>;

// 7 * 26 + 15 is 197, inside the GAMEPAD range whose first refused code, 208, appears in
// MALFORMED.
constexpr Action PRESS_SPACE{InputFamily::KEY, ActionKind::PRESS, 32};
constexpr Action RELEASE_PAD_7_START{InputFamily::GAMEPAD, ActionKind::RELEASE, 7 * 26 + 15};

struct RoundTrip
{
    const char* name;
    Message message;
};

// Values at the edges the decoder accepts: the longest name and state text, machine 7 (8 is
// refused below), MIN_DELAY and MAX_DELAY, the last valid code of each input family, the most
// actions per step, and empty lists; a Hello of a newer version round-trips because Hello is
// exempt from the version check.
const RoundTrip ROUND_TRIPS[] = {
    {"Hello", Hello{PROTOCOL_VERSION, "Ada"}},
    {"HelloWithTheLongestName", Hello{PROTOCOL_VERSION, std::string(MAX_NAME_BYTES, 'n')}},
    {"HelloFromANewerGame", Hello{PROTOCOL_VERSION + 1, "Future"}},
    {"Welcome", Welcome{7, MAX_DELAY}},
    {"Refusal", Refusal{PROTOCOL_VERSION, "This game is version 2, the host runs 1"}},
    {"RosterOfEight",
     Roster{{{0, "Host"}, {1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, ""}, {7, "z"}}}},
    {"EmptyRoster", Roster{}},
    {"StartRace", StartRace{3, "003.lvl", 2, 0xfffffff0u, MIN_DELAY, {0, 2, 5}}},
    {"StartRaceOfANegativeLevel", StartRace{-1, "", 0, 0, 8, {}}},
    {"StepInputOfEveryFamilyAtItsLimits", StepInput{123,
                                                    {{InputFamily::KEY, ActionKind::PRESS, 0},
                                                     {InputFamily::KEY, ActionKind::RELEASE, 148},
                                                     {InputFamily::MOUSE, ActionKind::REPEAT, 7},
                                                     {InputFamily::TOUCH, ActionKind::PRESS, 1023},
                                                     {InputFamily::GAMEPAD, ActionKind::PRESS, 0},
                                                     RELEASE_PAD_7_START}}},
    {"StepInputOfTheMostActions",
     StepInput{UINT32_MAX, std::vector<Action>(MAX_ACTIONS_PER_STEP, PRESS_SPACE)}},
    {"EmptyStepInput", StepInput{0, {}}},
    {"StepBundle", StepBundle{77, {{0, {PRESS_SPACE}}, {3, {}}, {7, {RELEASE_PAD_7_START, PRESS_SPACE}}}}},
    {"StateHash", StateHash{60, 0xfedcba9876543210ull}},
    {"OutOfSyncWithTheLongestState", OutOfSync{600, std::string(MAX_STATE_TEXT_BYTES, '\0')}},
    {"DelayChange", DelayChange{240, 4}},
    {"WaitingForMachine3", Waiting{3}},
    {"WaitingForNobody", Waiting{NO_MACHINE}},
    {"MachineLeft", MachineLeft{6, 999}},
    {"BackToLobby", BackToLobby{1800}},
};

// Lets gtest print a case by its name instead of its contents.
void PrintTo(const RoundTrip& trip, std::ostream* out)
{
    *out << trip.name;
}

class ProtocolRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(ProtocolRoundTrip, DecodesToTheMessageEncoded)
{
    const Message& message = GetParam().message;
    const Bytes bytes = encode(message);
    ASSERT_LE(bytes.size(), MAX_PACKET_BYTES);
    EXPECT_EQ(Bytes({'G', 'V', 'R', 'C'}), Bytes(bytes.begin(), bytes.begin() + 4));
    // Byte 6 follows the four magic bytes and two version bytes; a Hello, variant index 0, carries
    // 1 there.
    EXPECT_EQ(message.index() + 1, bytes[6]);
    // Starting from a non-empty text checks that a successful decode clears the reason.
    std::string reason = "unchanged";
    const std::optional<Message> decoded = decode(bytes.data(), bytes.size(), reason);
    ASSERT_TRUE(decoded) << reason;
    // std::variant equality compares the alternative first and then the fields.
    EXPECT_TRUE(*decoded == message);
    EXPECT_EQ("", reason);
}

// Each instance is named after its case, so a failure names the message.
INSTANTIATE_TEST_SUITE_P(Messages, ProtocolRoundTrip, ::testing::ValuesIn(ROUND_TRIPS),
                         [](const ::testing::TestParamInfo<RoundTrip>& info)
                         { return std::string(info.param.name); });

TEST(ProtocolTest, EveryMessageKindHasARoundTripCase)
{
    // One flag per variant alternative, so a message kind with no round-trip case fails here.
    std::vector<bool> seen(std::variant_size_v<Message>);
    for (const RoundTrip& trip : ROUND_TRIPS)
        seen[trip.message.index()] = true;
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i]) << "message kind " << i + 1;
}

// A packet written field by field, so that each case can be wrong in exactly one way.
PacketWriter header(uint8_t kind, uint16_t version = PROTOCOL_VERSION)
{
    PacketWriter out;
    for (char c : {'G', 'V', 'R', 'C'})
        out.u8(static_cast<uint8_t>(c));
    // The version is an argument of its own, so a case can carry a foreign version while the kind
    // stays valid.
    out.u16(version);
    out.u8(kind);
    return out;
}
// The kind bytes the hand-built packets carry; decode reading HELLO as a Hello and WELCOME as a
// Welcome below relies on them matching Message's order plus one, which puts BACK_TO_LOBBY at 13.
enum Kind : uint8_t
{
    HELLO = 1,
    WELCOME,
    REFUSAL,
    ROSTER,
    START_RACE,
    STEP_INPUT,
    STEP_BUNDLE,
    STATE_HASH,
    OUT_OF_SYNC,
    DELAY_CHANGE,
    WAITING,
    MACHINE_LEFT,
    BACK_TO_LOBBY
};
// Two u8 fields after the header: machine, then delay.
Bytes welcome(uint8_t machine, uint8_t delay)
{
    PacketWriter out = header(WELCOME);
    out.u8(machine);
    out.u8(delay);
    return out.take();
}
// Step 5, a one-byte action count, then count copies of one six-byte action: family, kind and a
// 32-bit code; count is cast to u8, so any count up to 255 can be claimed.
Bytes stepInput(std::size_t count, uint8_t family, uint8_t kind, int32_t code)
{
    PacketWriter out = header(STEP_INPUT);
    out.u32(5);
    out.u8(static_cast<uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i)
    {
        out.u8(family);
        out.u8(kind);
        out.i32(code);
    }
    return out.take();
}
// Fields in encode's order: level 3, file name, mode, a u32 of 0, delay, then a counted list of
// machines.
Bytes startRace(uint8_t mode, uint8_t delay, std::vector<uint8_t> machines, std::string fileName = "003.lvl")
{
    PacketWriter out = header(START_RACE);
    out.i32(3);
    out.string(fileName);
    out.u8(mode);
    out.u32(0);
    out.u8(delay);
    out.u8(static_cast<uint8_t>(machines.size()));
    for (uint8_t machine : machines)
        out.u8(machine);
    return out.take();
}
// Each listed machine is followed by an action count of zero.
Bytes stepBundle(std::vector<uint8_t> machines)
{
    PacketWriter out = header(STEP_BUNDLE);
    out.u32(9);
    out.u8(static_cast<uint8_t>(machines.size()));
    for (uint8_t machine : machines)
    {
        out.u8(machine);
        out.u8(0);
    }
    return out.take();
}
// headerVersion goes into the header and version into the body, so the two can disagree.
Bytes hello(uint16_t headerVersion, uint16_t version, const std::string& name)
{
    PacketWriter out = header(HELLO, headerVersion);
    out.u16(version);
    out.string(name);
    return out.take();
}
// A Refusal has a u16 version before its text and the other kinds used here a u32, so the text
// lands in its field for REFUSAL and OUT_OF_SYNC alike.
Bytes withText(uint8_t kind, const std::string& text)
{
    PacketWriter out = header(kind);
    if (kind == REFUSAL)
        out.u16(1);
    else
        out.u32(1);
    out.string(text);
    return out.take();
}
// drop must not exceed the size of bytes.
Bytes cut(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}
Bytes plus(Bytes bytes, Bytes more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}
// Changes only the last magic byte and leaves the rest of a valid packet.
Bytes foreign(Bytes bytes)
{
    bytes[3] = 'X';
    return bytes;
}

struct Malformed
{
    const char* name;
    Bytes bytes;
    const char* reason;
};

// Reasons must match exactly. Wrong magic is called foreign even in a packet shorter than the
// header, a known kind's header with no body is truncated while kind 0 is unknown, and an
// oversized packet is reported as oversized although it also has trailing bytes. The 65 and 9 in
// two reasons are one past the largest counts accepted, and TruncatedStepInputAction cuts 3 of the
// second action's 6 bytes.
const Malformed MALFORMED[] = {
    {"Empty", {}, "short packet"},
    {"ShortHeader", {'G', 'V', 'R', 'C', 1, 0}, "short packet"},
    {"ForeignMagic", foreign(welcome(1, 2)), "foreign packet"},
    {"ShortForeignPacket", {'E', 'N', 'E', 'T', 0}, "foreign packet"},
    {"WrongVersion", plus(header(WAITING, PROTOCOL_VERSION + 1).take(), {1}), "version 2"},
    {"VersionZero", plus(header(BACK_TO_LOBBY, 0).take(), {0, 0, 0, 0}), "version 0"},
    {"KindZero", header(0).take(), "unknown message 0"},
    {"UnknownKind77", plus(header(77).take(), {0, 0, 0, 0}), "unknown message 77"},
    {"HelloWhoseVersionsDisagree", hello(PROTOCOL_VERSION, PROTOCOL_VERSION + 1, "Ada"),
     "hello of version 2 in a version 1 packet"},
    {"TruncatedHelloName", cut(hello(1, 1, "Ada"), 1), "truncated Hello"},
    {"TruncatedWelcome", cut(welcome(1, 2), 1), "truncated Welcome"},
    {"TruncatedRosterName", cut(encode(Roster{{{0, "Host"}, {1, "Ada"}}}), 2), "truncated Roster"},
    {"TruncatedStartRaceMachines", cut(startRace(0, 2, {0, 1}), 1), "truncated StartRace"},
    {"TruncatedStepInputAction", cut(stepInput(2, 1, 1, 32), 3), "truncated StepInput"},
    {"TruncatedStepBundle", cut(stepBundle({0, 1}), 1), "truncated StepBundle"},
    {"TruncatedStateHash", cut(encode(StateHash{60, 1}), 1), "truncated StateHash"},
    {"TruncatedOutOfSyncText", cut(encode(OutOfSync{60, "abc"}), 1), "truncated OutOfSync"},
    {"TruncatedMachineLeft", cut(encode(MachineLeft{1, 60}), 1), "truncated MachineLeft"},
    {"TruncatedBackToLobby", cut(encode(BackToLobby{60}), 4), "truncated BackToLobby"},
    {"NameTooLong", hello(1, 1, std::string(MAX_NAME_BYTES + 1, 'n')), "name too long"},
    {"NameWithANul", hello(1, 1, std::string("A\0da", 4)), "name with a NUL byte"},
    {"FileNameTooLong", startRace(0, 2, {0}, std::string(MAX_FILE_NAME_BYTES + 1, 'f')),
     "file name too long"},
    {"ReasonTooLong", withText(REFUSAL, std::string(MAX_REASON_BYTES + 1, 'r')), "reason too long"},
    {"StateTextTooLong", withText(OUT_OF_SYNC, std::string(MAX_STATE_TEXT_BYTES + 1, 's')),
     "state text too long"},
    {"TooManyActions", stepInput(MAX_ACTIONS_PER_STEP + 1, 1, 1, 32), "too many actions (65)"},
    {"TooManyMachinesInABundle", stepBundle({0, 1, 2, 3, 4, 5, 6, 7, 0}), "too many machines (9)"},
    {"MachineTwiceInABundle", stepBundle({1, 4, 1}), "machine 1 twice"},
    {"MachineTwiceInARace", startRace(0, 2, {0, 0}), "machine 0 twice"},
    {"MachineTwiceInARoster", encode(Roster{{{2, "a"}, {2, "b"}}}), "machine 2 twice"},
    {"WelcomeToMachine8", welcome(8, 2), "machine 8 out of range"},
    {"BundleForMachine9", stepBundle({0, 9}), "machine 9 out of range"},
    {"RosterOfMachine255", encode(Roster{{{255, "a"}}}), "machine 255 out of range"},
    {"MachineLeftOutOfRange", encode(MachineLeft{200, 1}), "machine 200 out of range"},
    {"WaitingForMachine8", encode(Waiting{8}), "machine 8 out of range"},
    {"KeyCodePastTheLastKey", stepInput(1, 1, 1, 149), "action code 149 out of range for KEY"},
    {"NegativeKeyCode", stepInput(1, 1, 3, -1), "action code -1 out of range for KEY"},
    {"MouseButton8", stepInput(1, 2, 1, 8), "action code 8 out of range for MOUSE"},
    {"Touch1024", stepInput(1, 3, 1, 1024), "action code 1024 out of range for TOUCH"},
    {"GamepadButtonOfANinthPad", stepInput(1, 4, 1, 208), "action code 208 out of range for GAMEPAD"},
    {"HugeKeyCode", stepInput(1, 1, 1, 9999), "action code 9999 out of range for KEY"},
    {"UnknownInputFamily", stepInput(1, 5, 1, 0), "unknown input family 5"},
    {"InputFamilyZero", stepInput(1, 0, 1, 0), "unknown input family 0"},
    {"UnknownActionKind", stepInput(1, 1, 4, 0), "unknown action kind 4"},
    {"DelayZero", welcome(1, 0), "delay 0 out of range"},
    {"Delay16", encode(DelayChange{10, 16}), "delay 16 out of range"},
    {"RaceDelayOutOfRange", startRace(0, 200, {0}), "delay 200 out of range"},
    {"Mode3", startRace(3, 2, {0}), "mode 3 out of range"},
    {"TrailingByte", plus(encode(StateHash{60, 1}), {0}), "trailing bytes"},
    {"HelloWithTrailingBytes", plus(hello(1, 1, "Ada"), {'!'}), "trailing bytes"},
    {"OversizedPacket", plus(withText(OUT_OF_SYNC, "x"), Bytes(MAX_PACKET_BYTES, 0)), "oversized packet"},
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Malformed& packet, std::ostream* out)
{
    *out << packet.name;
}

class ProtocolMalformed : public ::testing::TestWithParam<Malformed>
{
};

TEST_P(ProtocolMalformed, IsRefusedWithItsReason)
{
    const Malformed& packet = GetParam();
    std::string reason;
    // The reason starts empty, so the expected text must come from decode itself.
    EXPECT_FALSE(decode(packet.bytes.data(), packet.bytes.size(), reason));
    EXPECT_EQ(packet.reason, reason);
}

INSTANTIATE_TEST_SUITE_P(Packets, ProtocolMalformed, ::testing::ValuesIn(MALFORMED),
                         [](const ::testing::TestParamInfo<Malformed>& info)
                         { return std::string(info.param.name); });

TEST(ProtocolTest, AHelloOfAnotherVersionStillDecodesSoTheHostCanAnswerIt)
{
    // A Hello decodes at version 0, one above and the highest, provided its header and body
    // versions match.
    for (const uint16_t version : {uint16_t{0}, uint16_t{PROTOCOL_VERSION + 1}, uint16_t{UINT16_MAX}})
    {
        const Bytes bytes = hello(version, version, "Old friend");
        std::string reason;
        const std::optional<Message> decoded = decode(bytes.data(), bytes.size(), reason);
        ASSERT_TRUE(decoded) << version << ": " << reason;
        EXPECT_TRUE(*decoded == Message(Hello{version, "Old friend"})) << version;
    }
    // Any other message of that version is refused.
    const Bytes welcomeOfVersion2 = plus(header(WELCOME, 2).take(), {1, 2});
    std::string reason;
    EXPECT_FALSE(decode(welcomeOfVersion2.data(), welcomeOfVersion2.size(), reason));
    EXPECT_EQ("version 2", reason);
}

TEST(ProtocolTest, EveryCutOfEveryMessageIsRefusedNotMisread)
{
    for (const RoundTrip& trip : ROUND_TRIPS)
    {
        const Bytes bytes = encode(trip.message);
        // Every strict prefix, from nothing up to one byte short, must fail with some reason; the
        // exact text depends on where the cut falls.
        for (std::size_t size = 0; size < bytes.size(); ++size)
        {
            std::string reason;
            EXPECT_FALSE(decode(bytes.data(), size, reason)) << trip.name << " cut to " << size;
            EXPECT_FALSE(reason.empty()) << trip.name << " cut to " << size;
        }
    }
}

// The fuzzer starts from one packet of each kind; a change to the packets must bring them along.
TEST(ProtocolTest, TheFuzzSeedsAreOnePacketOfEachKind)
{
    // The seeds live beside the test data folder, under ../fuzz/corpus/packet.
    const std::filesystem::path folder =
        std::filesystem::path(testing_support::testDataFolder()) / ".." / "fuzz" / "corpus" / "packet";
    std::vector<bool> seen(std::variant_size_v<Message>);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::string reason;
        const std::optional<Message> decoded = decode(bytes.data(), bytes.size(), reason);
        ASSERT_TRUE(decoded) << entry.path().filename() << ": " << reason;
        // Re-encoding must give the same bytes, so each seed must be in exactly the form encode
        // produces.
        EXPECT_EQ(bytes, encode(*decoded)) << entry.path().filename();
        // Several seeds of one kind are allowed; only a kind with none fails below.
        seen[decoded->index()] = true;
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i]) << "no seed of message kind " << i + 1;
}
} // namespace
