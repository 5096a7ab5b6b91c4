/*
 * Checks that Guid text and 16-byte forms convert both ways. It also checks that the byte order
 * stores the first two fields low byte first and keeps the last eight bytes in order, that
 * malformed text is refused, and that resultText gives each known code its own text. The round
 * trip compares toString with the braced lower-case input, so that is the form it must write.
 */
#include "tessel/audio/Guid.h"
#include "tessel/audio/Result.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tessel::audio;

namespace
{
// Every event the game plays.
const char* const GAME_EVENTS[] = {
    "{30c6091b-9100-4948-ad9d-e558f9d31f73}", "{0046c7a1-f1bc-4207-99d5-0e79a1b027a4}",
    "{827f2b65-6464-45fd-992b-f749f91f8e2d}", "{ca047346-ae87-4f28-83ef-42dde3c5bdd6}",
    "{ac69e318-49b4-4e5f-b746-3dbbaa3140b4}", "{6dd6fa20-28d9-4999-a966-fb414a96feda}",
    "{d7d1beae-0063-45f2-aa5f-c26ed8d0ffcf}", "{c3a296a7-9102-47a9-99ee-b21b616b3c9a}",
    "{08555c24-9f36-46d8-91c7-929477ff04aa}", "{3031a8b1-f861-47db-ae39-b0b7d642d63a}",
    "{3968b140-f549-4354-a898-8b14bc4798fc}", "{987da829-4397-4e3e-9bb5-53f6a59bce92}",
    "{327c5f6f-bf67-46e8-877e-569ddecd1a0b}",
};

TEST(Guid, TextAndBytesRoundTripForEveryGameEvent)
{
    // Each string is copied into std::string, so the comparison with toString compares text, not
    // pointers.
    for (const std::string text : GAME_EVENTS)
    {
        const auto guid = Guid::parse(text);
        ASSERT_TRUE(guid) << text;
        EXPECT_EQ(text, guid->toString());
        uint8_t bytes[Guid::BYTE_SIZE];
        guid->toBytes(bytes);
        EXPECT_EQ(*guid, Guid::fromBytes(bytes)) << text;
    }
}

TEST(Guid, FieldsFollowTheUsualLayoutWithLittleEndianBytes)
{
    constexpr Guid music{0x30c6091b, 0x9100, 0x4948, {0xad, 0x9d, 0xe5, 0x58, 0xf9, 0xd3, 0x1f, 0x73}};
    EXPECT_EQ(music, *Guid::parse("30C6091B-9100-4948-AD9D-E558F9D31F73")) << "braces and case are optional";
    uint8_t bytes[Guid::BYTE_SIZE];
    music.toBytes(bytes);
    // 0x30c6091b is stored low byte first, so 0x1b leads and 0x30 closes the first four bytes;
    // 0x9100 likewise puts 0x00 before 0x91.
    EXPECT_EQ(0x1b, bytes[0]);
    EXPECT_EQ(0x30, bytes[3]);
    EXPECT_EQ(0x00, bytes[4]);
    EXPECT_EQ(0x91, bytes[5]);
    EXPECT_EQ(0xad, bytes[8]);
    EXPECT_EQ(0x73, bytes[15]);
}

TEST(Guid, MalformedTextIsRejected)
{
    // Each string breaks one rule: missing or unmatched braces, a digit short, a misplaced or
    // wrong separator, a non-hex digit, trailing text or a leading sign.
    for (const std::string text :
         {"", "{}", "30c6091b-9100-4948-ad9d-e558f9d31f7", "{30c6091b-9100-4948-ad9d-e558f9d31f73",
          "30c6091b-9100-4948-ad9d-e558f9d31f73}", "30c6091b-9100-4948-ad9de-558f9d31f73",
          "30c6091b-9100-4948-ad9d-e558f9d31g73", "30c6091b_9100-4948-ad9d-e558f9d31f73",
          "{30c6091b-9100-4948-ad9d-e558f9d31f73}x", "+0c6091b-9100-4948-ad9d-e558f9d31f73"})
        EXPECT_FALSE(Guid::parse(text)) << text;
}

TEST(ResultText, EveryCodeHasItsOwnTextAndOthersAreUnknown)
{
    EXPECT_STREQ("No errors.", resultText(OK));
    std::set<std::string> texts;
    for (int32_t code = 0; code <= ERR_OUTPUT_INIT; ++code)
    {
        const std::string text = resultText(code);
        EXPECT_NE("Unknown error.", text) << code;
        // insert reports false on a repeat, which catches two codes sharing a text.
        EXPECT_TRUE(texts.insert(text).second) << "duplicate text for " << code;
    }
    for (const int32_t code : {-1, ERR_OUTPUT_INIT + 1, 82, 1000000})
        EXPECT_STREQ("Unknown error.", resultText(code)) << code;
}
} // namespace
