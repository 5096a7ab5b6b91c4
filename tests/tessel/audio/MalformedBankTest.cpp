/*
 * Builds a valid two-event bank, damages it one way per case, and checks that BankReader::parse
 * and System::loadBankFile both refuse it with the expected Result and register nothing. A case
 * edits the entries before BankWriter::write or the bytes after it, and the bank checksum is then
 * resealed unless the case opts out. Vorbis cases put an Ogg test file into the second event and
 * edit its stream, recomputing page CRCs so that checks past the page layer are reached. Further
 * tests load a valid bank once, check errors from missing files and from unready or released
 * systems, decode a full Vorbis stream and call null handles.
 */
#include "support/AudioBanks.h"

#include "support/TestPaths.h"
#include "tessel/audio/BankFormat.h"
#include "tessel/audio/BankReader.h"
#include "tessel/audio/BankWriter.h"
#include "tessel/audio/OfflineOutput.h"
#include "tessel/audio/System.h"
#include "tessel/audio/VorbisDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

using namespace tessel::audio;
namespace fmt = tessel::audio::bank_format;

namespace
{
const char* const EVENT = "{6dd6fa20-28d9-4999-a966-fb414a96feda}";
const char* const OTHER = "{827f2b65-6464-45fd-992b-f749f91f8e2d}";

// Header field offsets.
constexpr std::size_t VERSION_AT = 4;
// Each of these header fields is a little-endian 32-bit value, overwritten in the cases with
// patch.
constexpr std::size_t FILE_SIZE_AT = 8;
constexpr std::size_t EVENT_COUNT_AT = 12;
constexpr std::size_t TABLE_OFFSET_AT = 16;
constexpr std::size_t TABLE_SIZE_AT = 20;
constexpr std::size_t DATA_OFFSET_AT = 24;
constexpr std::size_t DATA_SIZE_AT = 28;
// In the first event record, whose name is one byte long: the flags follow GUID and name.
constexpr std::size_t FLAGS_AT = fmt::HEADER_SIZE + 16 + 2 + 1;

// Little-endian read. The top byte is widened to uint32_t before the 24-bit shift so it cannot
// overflow int, while the lower three bytes fit after promotion.
uint32_t readU32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Writes the low size bytes of value, least significant first; size 2 serves the 16-bit version
// field. at + size must lie within bytes.
void patch(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, std::size_t size = 4)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The audio record closes each event record: ..., frames, data offset, data size.
std::size_t recordEnd(const std::vector<uint8_t>& bytes)
{
    // The table ends where the last record ends, so recordEnd - 8 and recordEnd - 4 are the second
    // event's data offset and data size.
    return readU32(bytes, TABLE_OFFSET_AT) + readU32(bytes, TABLE_SIZE_AT);
}

// The one-byte name "n" is what FLAGS_AT assumes. The Speed parameter gives the parameter cases
// something to damage, and the second event carries the audio that the frame-count and codec cases
// edit.
std::vector<BankEntry> validEntries()
{
    BankEntry entry = testing_support::pcmEvent(EVENT, testing_support::constantSamples(100, 0.5F));
    entry.event.name = "n";
    ParameterDefinition speed;
    speed.name = "Speed";
    entry.event.parameters.push_back(speed);
    return {entry, testing_support::pcmEvent(OTHER, testing_support::constantSamples(50, 0.25F))};
}

// A 2,400-frame mono 48 kHz sine in three Ogg pages: identification, comment + setup, audio.
const std::string TICK_OGG = testing_support::testDataFolder() + "/sounds/tick.ogg";
// Frames in tick.ogg; a Vorbis entry's frameCount must equal it.
constexpr uint32_t TICK_FRAMES = 2400;
// An Ogg page header is 27 bytes long. The checksum sits at byte 22 and the segment count at byte
// 26, and that many lacing values follow.
constexpr std::size_t OGG_PAGE_HEADER = 27;

std::vector<uint8_t> tickOgg()
{
    // An unreadable file gives an empty vector, which vorbis() catches with its assertion.
    std::ifstream in(TICK_OGG, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where each Ogg page starts, as far as the page headers can be followed.
std::vector<std::size_t> pageStarts(const std::vector<uint8_t>& ogg)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + OGG_PAGE_HEADER <= ogg.size();)
    {
        // Page size is the header, plus the lacing table, plus the sum of the lacing values. A
        // page that would run past the buffer ends the walk, so a cut last page is not listed.
        const std::size_t segments = ogg[at + 26];
        if (at + OGG_PAGE_HEADER + segments > ogg.size())
            break;
        std::size_t size = OGG_PAGE_HEADER + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += ogg[at + OGG_PAGE_HEADER + i];
        if (at + size > ogg.size())
            break;
        starts.push_back(at);
        at += size;
    }
    return starts;
}

// Recomputes every page's CRC, so that an edit inside a page reaches the checks behind it.
void resealPages(std::vector<uint8_t>& ogg)
{
    const auto starts = pageStarts(ogg);
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        // The last page runs to the end of the buffer, so bytes appended after it fall inside its
        // checksum.
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : ogg.size();
        const uint32_t crc = VorbisDecoder::pageChecksum(ogg.data() + starts[i], end - starts[i]);
        // The CRC is stored least significant byte first at offset 22.
        for (std::size_t b = 0; b < 4; ++b)
            ogg[starts[i] + 22 + b] = static_cast<uint8_t>(crc >> (8 * b));
    }
}

// Where a header packet ("\x03vorbis", "\x05vorbis") starts in the stream.
std::size_t headerAt(const std::vector<uint8_t>& ogg, uint8_t type)
{
    // Type byte 3 marks the comment header and 5 the setup header; the result is ogg.size() when
    // the prefix is absent.
    const uint8_t prefix[] = {type, 'v', 'o', 'r', 'b', 'i', 's'};
    return static_cast<std::size_t>(
        std::search(ogg.begin(), ogg.end(), std::begin(prefix), std::end(prefix)) - ogg.begin());
}

// Makes the second event the Ogg Vorbis test sound, edited by `edit`; its pages are resealed
// unless `reseal` is false, and the bank's checksum is always recomputed.
std::function<void(std::vector<BankEntry>&)> vorbis(std::function<void(std::vector<uint8_t>&)> edit,
                                                    bool reseal = true)
{
    return [edit, reseal](std::vector<BankEntry>& entries)
    {
        // Only the second event is replaced, and its frame count is set to the stream's length so
        // the record agrees with the audio.
        BankEntry& entry = entries[1];
        entry.codec = fmt::CODEC_VORBIS;
        entry.frameCount = TICK_FRAMES;
        entry.data = tickOgg();
        ASSERT_FALSE(entry.data.empty()) << TICK_OGG;
        if (edit)
            edit(entry.data);
        // With reseal false the edit stays under a stale page CRC, so the decoder's page check is
        // what refuses it.
        if (reseal)
            resealPages(entry.data);
    };
}

void putU32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct MalformedCase
{
    const char* name;
    Result expected;
    // Runs on the entries before writing, so the writer lays out the damaged values itself.
    std::function<void(std::vector<BankEntry>&)> editEntries;
    // Runs on the written bytes, for damage the writer would not produce.
    std::function<void(std::vector<uint8_t>&)> editBytes;
    bool reseal = true; // recompute the checksum, so the check under test is the one that fires
};

// Cases with reseal false keep the writer's checksum over the original content. Truncation and
// appended bytes must then be refused by the size checks, and the flipped audio byte by the
// checksum.
const MalformedCase CASES[] = {
    {"empty file", ERR_FILE_EOF, nullptr, [](auto& b) { b.clear(); }, false},
    {"cut inside the header", ERR_FILE_EOF, nullptr, [](auto& b) { b.resize(20); }, false},
    {"cut inside the event table", ERR_FILE_EOF, nullptr, [](auto& b) { b.resize(fmt::HEADER_SIZE + 10); },
     false},
    {"cut inside the audio data", ERR_FILE_EOF, nullptr, [](auto& b) { b.pop_back(); }, false},
    {"bytes after the declared end", ERR_FILE_BAD, nullptr, [](auto& b) { b.push_back(0); }, false},
    {"wrong magic", ERR_FORMAT, nullptr, [](auto& b) { b[0] = 'X'; }},
    {"unknown version", ERR_FORMAT, nullptr, [](auto& b) { patch(b, VERSION_AT, 2, 2); }},
    {"a flipped audio byte", ERR_CHECKSUM, nullptr, [](auto& b) { b.back() ^= 1; }, false},
    {"declared size beyond the limit", ERR_FILE_TOO_LARGE, nullptr,
     [](auto& b) { patch(b, FILE_SIZE_AT, ~0U); }},
    {"event count beyond the table", ERR_FILE_BAD, nullptr,
     [](auto& b) { patch(b, EVENT_COUNT_AT, 1000000); }},
    {"event count short of the records", ERR_FILE_BAD, nullptr, [](auto& b) { patch(b, EVENT_COUNT_AT, 1); }},
    {"table past the end", ERR_FILE_BAD, nullptr,
     [](auto& b) { patch(b, TABLE_OFFSET_AT, static_cast<uint32_t>(b.size())); }},
    {"table over the header", ERR_FILE_BAD, nullptr, [](auto& b) { patch(b, TABLE_OFFSET_AT, 4); }},
    {"table size wrapping around", ERR_FILE_BAD, nullptr, [](auto& b) { patch(b, TABLE_SIZE_AT, ~0U - 8); }},
    {"data size wrapping around", ERR_FILE_BAD, nullptr, [](auto& b) { patch(b, DATA_SIZE_AT, ~0U - 16); }},
    {"data over the table", ERR_FILE_BAD, nullptr,
     [](auto& b) { patch(b, DATA_OFFSET_AT, fmt::HEADER_SIZE); }},
    {"unknown flag", ERR_FILE_BAD, nullptr, [](auto& b) { b[FLAGS_AT] |= 0x80; }},
    {"audio offset outside the data", ERR_FILE_BAD, nullptr,
     [](auto& b) { patch(b, recordEnd(b) - 8, 1U << 30); }},
    {"audio size wrapping around", ERR_FILE_BAD, nullptr, [](auto& b) { patch(b, recordEnd(b) - 4, ~0U); }},
    {"name longer than 255 bytes", ERR_FILE_BAD, [](auto& e) { e[0].event.name.assign(300, 'x'); }, nullptr},
    {"too many parameters", ERR_FILE_BAD,
     [](auto& e) { e[0].event.parameters.resize(9, e[0].event.parameters[0]); }, nullptr},
    {"volume not a number", ERR_FILE_BAD, [](auto& e) { e[0].event.volume = std::nanf(""); }, nullptr},
    {"infinite volume", ERR_FILE_BAD,
     [](auto& e) { e[0].event.volume = std::numeric_limits<float>::infinity(); }, nullptr},
    {"negative fade-out", ERR_FILE_BAD, [](auto& e) { e[0].event.fadeOutSeconds = -1.0F; }, nullptr},
    {"parameter range reversed", ERR_FILE_BAD, [](auto& e) { e[0].event.parameters[0].maximum = -1.0F; },
     nullptr},
    {"parameter default outside", ERR_FILE_BAD, [](auto& e) { e[0].event.parameters[0].defaultValue = 2.0F; },
     nullptr},
    {"parameter pitch zero", ERR_FILE_BAD, [](auto& e) { e[0].event.parameters[0].pitchAtMaximum = 0.0F; },
     nullptr},
    {"parameter without a name", ERR_FILE_BAD, [](auto& e) { e[0].event.parameters[0].name.clear(); },
     nullptr},
    {"unknown codec", ERR_FILE_BAD, [](auto& e) { e[0].codec = 7; }, nullptr},
    {"no channels", ERR_FILE_BAD, [](auto& e) { e[0].event.channels = 0; }, nullptr},
    {"three channels", ERR_FILE_BAD, [](auto& e) { e[0].event.channels = 3; }, nullptr},
    {"sample rate zero", ERR_FILE_BAD, [](auto& e) { e[0].event.sampleRate = 0; }, nullptr},
    {"frame count beyond the data", ERR_FILE_BAD, [](auto& e) { e[1].frameCount += 1; }, nullptr},
    {"no frames", ERR_FILE_BAD,
     [](auto& e)
     {
         // Frame count and data are both emptied, so only the zero count is wrong.
         e[1].frameCount = 0;
         e[1].data.clear();
     },
     nullptr},
    {"frame count beyond the limit", ERR_FILE_BAD, [](auto& e) { e[1].frameCount = fmt::MAX_FRAMES + 1; },
     nullptr},
    {"Vorbis codec over PCM bytes", ERR_AUDIO_DATA, [](auto& e) { e[1].codec = fmt::CODEC_VORBIS; }, nullptr},
    {"one GUID twice", ERR_FILE_BAD, [](auto& e) { e[1].event.guid = e[0].event.guid; }, nullptr},
    // Ogg Vorbis audio: the bank's checksum is right, the stream inside is not.
    {"Vorbis byte changed under its page CRC", ERR_AUDIO_DATA,
     vorbis([](auto& ogg) { ogg[headerAt(ogg, 5) + 40] ^= 0x10; }, false), nullptr},
    {"Vorbis setup damaged behind right page CRCs", ERR_AUDIO_DATA,
     vorbis([](auto& ogg) { std::fill_n(ogg.begin() + headerAt(ogg, 5) + 8, 64, uint8_t{0xFF}); }), nullptr},
    {"Vorbis codebook too large for the decoder's sizes", ERR_AUDIO_DATA,
     vorbis(
         [](auto& ogg)
         {
             // The first codebook: sync, 16-bit dimensions, 24-bit entries.
             const std::size_t codebookAt = headerAt(ogg, 5) + 8;
             // Overwrites the five bytes after the 24-bit sync with 0xFF, the largest dimensions
             // and entry count those fields can hold.
             std::fill_n(ogg.begin() + codebookAt + 3, 5, uint8_t{0xFF});
         }),
     nullptr},
    {"Vorbis vendor longer than its packet", ERR_AUDIO_DATA,
     vorbis([](auto& ogg) { putU32(ogg, headerAt(ogg, 3) + 7, ~0U); }), nullptr},
    {"Vorbis comment count beyond its packet", ERR_AUDIO_DATA,
     vorbis(
         [](auto& ogg)
         {
             const std::size_t vendorAt = headerAt(ogg, 3) + 7;
             // The vendor length is read from its low two bytes only, which suffices while the
             // string is under 65536 bytes; the comment count follows the string.
             const uint32_t vendor = ogg[vendorAt] | (ogg[vendorAt + 1] << 8);
             putU32(ogg, vendorAt + 4 + vendor, 0x40000000U);
         }),
     nullptr},
    {"Vorbis stream without its last page", ERR_AUDIO_DATA,
     vorbis([](auto& ogg) { ogg.resize(pageStarts(ogg).back()); }), nullptr},
    {"Vorbis stream with a byte after its last page", ERR_AUDIO_DATA,
     vorbis([](auto& ogg) { ogg.push_back(0); }), nullptr},
    {"Vorbis page from another stream", ERR_AUDIO_DATA,
     vorbis([](auto& ogg) { ogg[pageStarts(ogg).back() + 14] ^= 1; }), nullptr},
    {"Vorbis pages out of order", ERR_AUDIO_DATA,
     vorbis([](auto& ogg) { ogg[pageStarts(ogg).back() + 18] = 7; }), nullptr},
    {"Vorbis channels differ from the record", ERR_FILE_BAD,
     [](auto& e)
     {
         // tick.ogg is mono, so a record claiming two channels disagrees with its stream.
         vorbis(nullptr)(e);
         e[1].event.channels = 2;
     },
     nullptr},
    {"Vorbis length differs from the record", ERR_FILE_BAD,
     [](auto& e)
     {
         vorbis(nullptr)(e);
         e[1].frameCount = TICK_FRAMES + 1;
     },
     nullptr},
};

// Lets gtest print a case by its name instead of its raw bytes; since MalformedCase lives in this
// namespace, argument-dependent lookup finds it.
void PrintTo(const MalformedCase& malformed, std::ostream* out)
{
    *out << malformed.name;
}

class MalformedBank : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedBank, IsRefusedAndLoadsNothing)
{
    const MalformedCase& malformed = GetParam();
    auto entries = validEntries();
    if (malformed.editEntries)
        malformed.editEntries(entries);
    auto bytes = BankWriter::write(entries);
    if (malformed.editBytes)
        malformed.editBytes(bytes);
    if (malformed.reseal)
        BankWriter::sealChecksum(bytes);

    std::vector<EventData> events;
    // The second parse runs only if the expectation fails, to show the text of the result actually
    // returned.
    EXPECT_EQ(malformed.expected, BankReader::parse(bytes, events))
        << resultText(BankReader::parse(bytes, events));
    // A refused bank must not leave partly parsed events behind.
    EXPECT_TRUE(events.empty());

    std::shared_ptr<System> system;
    // A fresh system per case, so no earlier case's events can be found.
    ASSERT_EQ(OK, System::create(system, INTERFACE_VERSION));
    ASSERT_EQ(OK, system->initialize(4, std::make_shared<OfflineOutput>()));
    Bank bank;
    EXPECT_EQ(malformed.expected,
              system->loadBankFile(testing_support::writeScratchFile("malformed.bank", bytes), &bank));
    EXPECT_FALSE(bank);
    // Neither event may be registered, not even the one read before the damage.
    for (const char* guid : {EVENT, OTHER})
    {
        EventDescription description;
        EXPECT_EQ(ERR_EVENT_NOT_FOUND, system->getEventByID(*Guid::parse(guid), description)) << guid;
    }
}

std::string caseName(const ::testing::TestParamInfo<MalformedCase>& info)
{
    std::string name;
    // Test names allow only letters, digits and underscores, so every other character becomes '_'.
    // The unsigned char cast keeps isalnum defined for bytes above 127.
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedBank, ::testing::ValuesIn(CASES), caseName);

class BankLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(OK, System::create(system, INTERFACE_VERSION));
        ASSERT_EQ(OK, system->initialize(4, std::make_shared<OfflineOutput>()));
        path = testing_support::writeScratchFile("valid.bank", BankWriter::write(validEntries()));
    }

    std::shared_ptr<System> system;
    std::string path;
};

TEST_F(BankLoading, ValidBankLoadsItsEventsOnce)
{
    Bank bank;
    ASSERT_EQ(OK, system->loadBankFile(path, &bank));
    int32_t count = 0;
    EXPECT_EQ(OK, bank.getEventCount(count));
    EXPECT_EQ(2, count);
    EventDescription description;
    EXPECT_EQ(OK, system->getEventByID(*Guid::parse(EVENT), description));

    Bank again;
    // Loading the same events twice is refused and gives no bank handle.
    EXPECT_EQ(ERR_EVENT_ALREADY_LOADED, system->loadBankFile(path, &again));
    EXPECT_FALSE(again);
}

TEST_F(BankLoading, MissingFileAndUnreadyOrReleasedSystemAnswerErrors)
{
    EXPECT_EQ(ERR_FILE_NOT_FOUND, system->loadBankFile(""));
    EXPECT_EQ(ERR_FILE_NOT_FOUND, system->loadBankFile(testing_support::scratchFolder() + "/nothing.bank"));

    std::shared_ptr<System> fresh;
    // A mismatched interface version fails creation and leaves the pointer empty.
    EXPECT_EQ(ERR_HEADER_MISMATCH, System::create(fresh, INTERFACE_VERSION + 1));
    EXPECT_FALSE(fresh);
    ASSERT_EQ(OK, System::create(fresh, INTERFACE_VERSION));
    EXPECT_EQ(ERR_UNINITIALIZED, fresh->loadBankFile(path));
    EXPECT_EQ(ERR_INVALID_PARAM, fresh->initialize(0, std::make_shared<OfflineOutput>()));

    ASSERT_EQ(OK, system->loadBankFile(path));
    EventDescription description;
    ASSERT_EQ(OK, system->getEventByID(*Guid::parse(EVENT), description));
    EventInstance instance;
    ASSERT_EQ(OK, description.createInstance(instance));
    ParameterInstance speed;
    ASSERT_EQ(OK, instance.getParameter("Speed", speed));

    // After release, the system and every handle obtained from it (description, instance,
    // parameter) answer ERR_INVALID_HANDLE, and so does a second release.
    EXPECT_EQ(OK, system->release());
    EXPECT_EQ(ERR_INVALID_HANDLE, system->release());
    EXPECT_EQ(ERR_INVALID_HANDLE, system->update());
    EXPECT_EQ(ERR_INVALID_HANDLE, instance.start());
    EXPECT_EQ(ERR_INVALID_HANDLE, speed.setValue(0.5F));
    // A failed createInstance also leaves the instance handle empty.
    EXPECT_EQ(ERR_INVALID_HANDLE, description.createInstance(instance));
    EXPECT_FALSE(instance);
}

TEST(VorbisBank, DecodesTheWholeStreamWithinItsLevel)
{
    auto entries = validEntries();
    vorbis(nullptr)(entries);
    std::vector<EventData> events;
    ASSERT_EQ(OK, BankReader::parse(BankWriter::write(entries), events));
    ASSERT_EQ(2U, events.size());
    EXPECT_EQ(TICK_FRAMES, events[1].frameCount);
    // The sound is mono, so the decoded sample count equals the frame count.
    ASSERT_EQ(TICK_FRAMES, events[1].samples.size());
    float peak = 0.0F;
    for (const float sample : events[1].samples)
        peak = std::max(peak, std::fabs(sample));
    // The sine was encoded at half scale; lossy coding moves the peak a little.
    EXPECT_GT(peak, 0.3F);
    EXPECT_LT(peak, 0.7F);
}

TEST(AudioHandles, NullHandlesAnswerInvalidHandleAndDoNothing)
{
    EventInstance instance;
    ParameterInstance parameter;
    EventDescription description;
    // state starts as PLAYING so the check below shows that the failed call still writes
    // PLAYBACK_STOPPED.
    PlaybackState state = PLAYBACK_PLAYING;
    EXPECT_EQ(ERR_INVALID_HANDLE, instance.start());
    EXPECT_EQ(ERR_INVALID_HANDLE, instance.stop(STOP_IMMEDIATE));
    EXPECT_EQ(ERR_INVALID_HANDLE, instance.release());
    EXPECT_EQ(ERR_INVALID_HANDLE, instance.getPlaybackState(state));
    EXPECT_EQ(PLAYBACK_STOPPED, state);
    EXPECT_EQ(ERR_INVALID_HANDLE, instance.getParameter("Speed", parameter));
    EXPECT_EQ(ERR_INVALID_HANDLE, parameter.setValue(1.0F));
    EXPECT_EQ(ERR_INVALID_HANDLE, description.createInstance(instance));
}
} // namespace
