/*
 * Tests PacketWriter and PacketReader as a pair: integers go out little-endian, strings as a
 * two-byte length followed by their bytes, and the reader takes the same fields back in the same
 * order. A read past the end returns zero or an empty string and leaves the reader failed for
 * every later read, which ok reports; atEnd tells whether every byte was consumed.
 */
#include "online/PacketReader.h"
#include "online/PacketWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Grimvale::PacketReader;
using Grimvale::PacketWriter;

TEST(PacketReaderTest, ReadsBackWhatTheWriterWroteLittleEndian)
{
    PacketWriter out;
    out.u8(0xfe);
    out.u16(0x1234);
    out.u32(0xdeadbeef);
    out.u64(0x0102030405060708ull);
    out.i32(-2);
    out.i32(INT32_MIN);
    out.string("Ada");
    out.string("");
    const std::vector<uint8_t> bytes = out.take();

    // The layout itself, so that machines of either byte order agree.
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 7);
    // The lowest byte comes first: 0x1234 becomes 34 12 and 0xdeadbeef becomes ef be ad de.
    EXPECT_EQ((std::vector<uint8_t>{0xfe, 0x34, 0x12, 0xef, 0xbe, 0xad, 0xde}), head);
    // 1+2+4+8 for the unsigned fields, 4 for each i32, and for each string a 2-byte length plus
    // its bytes: 5 for Ada, 2 for the empty one.
    ASSERT_EQ(1u + 2 + 4 + 8 + 4 + 4 + (2 + 3) + 2, bytes.size());

    PacketReader in(bytes.data(), bytes.size());
    EXPECT_EQ(0xfe, in.u8());
    EXPECT_EQ(0x1234, in.u16());
    EXPECT_EQ(0xdeadbeefu, in.u32());
    EXPECT_EQ(0x0102030405060708ull, in.u64());
    EXPECT_EQ(-2, in.i32());
    EXPECT_EQ(INT32_MIN, in.i32());
    EXPECT_EQ("Ada", in.string());
    EXPECT_EQ("", in.string());
    EXPECT_TRUE(in.ok());
    // ok alone would not catch extra bytes left unread; atEnd does.
    EXPECT_TRUE(in.atEnd());
}

TEST(PacketReaderTest, EveryReadPastTheEndFailsAndReturnsNothing)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // A plain function pointer, filled by captureless lambdas, each making one read that must
        // fail.
        void (*read)(PacketReader&);
    };
    // The last case claims 65535 bytes with only one present, so the reader must refuse it from
    // the length alone rather than return the byte that is there.
    const Case cases[] = {
        {"u8 of nothing", {}, [](PacketReader& in) { EXPECT_EQ(0, in.u8()); }},
        {"u16 of one byte", {0xff}, [](PacketReader& in) { EXPECT_EQ(0, in.u16()); }},
        {"u32 of three bytes", {1, 2, 3}, [](PacketReader& in) { EXPECT_EQ(0u, in.u32()); }},
        {"u64 of seven bytes", {1, 2, 3, 4, 5, 6, 7}, [](PacketReader& in) { EXPECT_EQ(0u, in.u64()); }},
        {"i32 of two bytes", {0xff, 0xff}, [](PacketReader& in) { EXPECT_EQ(0, in.i32()); }},
        {"string cut in its length", {5}, [](PacketReader& in) { EXPECT_EQ("", in.string()); }},
        {"string cut in its bytes",
         {5, 0, 'A', 'd', 'a'},
         [](PacketReader& in) { EXPECT_EQ("", in.string()); }},
        {"string claiming 65535 bytes",
         {0xff, 0xff, 'x'},
         [](PacketReader& in) { EXPECT_EQ("", in.string()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case builds its own reader over its own bytes, so one case's failure cannot carry
        // into the next.
        PacketReader in(c.bytes.data(), c.bytes.size());
        c.read(in);
        EXPECT_FALSE(in.ok());
        // A failed reader stays failed, even for a read that would fit.
        EXPECT_EQ(0, in.u8());
        EXPECT_FALSE(in.ok());
    }
}

TEST(PacketReaderTest, ANullBufferOfNoBytesIsEmptyNotACrash)
{
    PacketReader in(nullptr, 0);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(in.ok());
    // A string read needs two length bytes, so on an empty buffer it fails even though atEnd and
    // ok were true.
    EXPECT_EQ("", in.string());
    EXPECT_FALSE(in.ok());
}
