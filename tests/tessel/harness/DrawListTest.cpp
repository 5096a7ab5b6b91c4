/*
 * Checks DrawList's save and load of recorded frames as a binary file, and its refusal of damaged
 * files. sample builds a fixed list of three frames, with textures and programs registered through
 * textureIndex and programIndex, and the draws store the returned indices. bytesOf saves a list
 * and reads the file back, so the bad cases can cut it short or patch words at byte offsets. In
 * each bad case load must return false, log the path and the reason, and leave the list empty even
 * though it held sample's data beforehand.
 */
#include "support/TempDirectory.h"

#include "tessel/core/DataFile.h"
#include "tessel/harness/DrawList.h"
#include "tessel/video/ProgramNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

using tessel::Color;
using tessel::DrawList;
using tessel::Matrix4;
using tessel::Size2;
using tessel::Vector2;
using tessel::Vector3;
using tessel::video::VertexPCT;
using testing_support::TempDirectory;

namespace
{
// Stderr is captured only while the action runs, so the text returned is whatever the action
// logged.
std::string logOf(const std::function<void()>& action)
{
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

DrawList::Draw quad(uint32_t texture, uint32_t program, float x)
{
    DrawList::Draw draw;
    draw.texture = texture;
    draw.program = program;
    // The round-trip test compares this matrix with EXPECT_EQ, so every component must come back
    // bit-exact.
    draw.matrix = Matrix4::createTranslation(x, 20.5F, 0.0F) * Matrix4::createScale(2.0F, -1.0F, 1.0F);
    // Distinct colours, texCoords and a non-zero z on one vertex would show up any field that was
    // lost or swapped in the round trip.
    draw.vertices = {{Vector3(-8.0F, 8.0F, 0.0F), Color(255, 128, 0, 200), Vector2(0.0F, 0.0F)},
                     {Vector3(8.0F, 8.0F, 0.0F), Color::WHITE, Vector2(0.25F, 0.0F)},
                     {Vector3(-8.0F, -8.0F, 0.5F), Color(1, 2, 3, 4), Vector2(0.0F, 0.75F)},
                     {Vector3(8.0F, -8.0F, 0.0F), Color::BLACK, Vector2(0.25F, 0.75F)}};
    draw.indices = {0, 1, 2, 1, 3, 2};
    return draw;
}

// Three frames: two draws, one draw, none; two textures and two programs.
DrawList sample()
{
    DrawList list;
    list.windowSize = Size2(1280.0F, 720.0F);
    // The second argument is the mipmaps flag that the round trip checks for each texture.
    const uint32_t hero = list.textureIndex("hero.png", true);
    const uint32_t dust = list.textureIndex("fx/dust.png", false);
    const uint32_t texture = list.programIndex(tessel::video::PROGRAM_TEXTURE);
    const uint32_t ghost = list.programIndex(tessel::video::PROGRAM_GHOST);
    DrawList::Draw triangle = quad(dust, ghost, -3.0F);
    // Dropping the last vertex leaves three, and the new indices form one triangle in reverse
    // order.
    triangle.vertices.pop_back();
    triangle.indices = {2, 1, 0};
    triangle.dynamicVertices = true;
    // The third frame is empty, so a frame with no draws must survive saving too.
    list.frames = {{quad(hero, texture, 100.0F), triangle}, {quad(hero, texture, 101.0F)}, {}};
    return list;
}

std::string bytesOf(const DrawList& list, const TempDirectory& temp)
{
    const std::string path = temp.path() + "/made.draws";
    // These are EXPECT rather than ASSERT because gtest's ASSERT needs a void function. On failure
    // the returned bytes are empty, and the callers' checks fail.
    EXPECT_TRUE(list.save(path));
    std::string bytes;
    EXPECT_TRUE(tessel::readWholeFile(path, bytes));
    return bytes;
}

// Floats are compared exactly, because saving and loading must not change any bit.
void expectSameVertices(const std::vector<VertexPCT>& actual, const std::vector<VertexPCT>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].position.x, expected[i].position.x) << i;
        EXPECT_EQ(actual[i].position.y, expected[i].position.y) << i;
        EXPECT_EQ(actual[i].position.z, expected[i].position.z) << i;
        EXPECT_EQ(actual[i].color, expected[i].color) << i;
        EXPECT_EQ(actual[i].texCoord.x, expected[i].texCoord.x) << i;
        EXPECT_EQ(actual[i].texCoord.y, expected[i].texCoord.y) << i;
    }
}
} // namespace

TEST(DrawListTest, AListSurvivesTheRoundTripThroughAFile)
{
    TempDirectory temp;
    const DrawList written = sample();
    const std::string path = temp.path() + "/level.draws";
    // A file already at the path must be replaced by save.
    ASSERT_TRUE(temp.writeFile("level.draws", "an older file in the way").size());
    ASSERT_TRUE(written.save(path));
    // save leaves no .tmp file next to its target.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    DrawList read;
    read.frames.resize(9); // replaced, not added to
    ASSERT_TRUE(read.load(path));
    EXPECT_EQ(read.windowSize, written.windowSize);
    ASSERT_EQ(read.textures.size(), 2U);
    EXPECT_EQ(read.textures[0].filename, "hero.png");
    EXPECT_TRUE(read.textures[0].mipmaps);
    EXPECT_EQ(read.textures[1].filename, "fx/dust.png");
    EXPECT_FALSE(read.textures[1].mipmaps);
    EXPECT_EQ(read.programs, written.programs);
    ASSERT_EQ(read.frames.size(), 3U);
    for (std::size_t f = 0; f < read.frames.size(); ++f)
    {
        ASSERT_EQ(read.frames[f].size(), written.frames[f].size()) << "frame " << f;
        for (std::size_t d = 0; d < read.frames[f].size(); ++d)
        {
            const DrawList::Draw& a = read.frames[f][d];
            const DrawList::Draw& b = written.frames[f][d];
            EXPECT_EQ(a.texture, b.texture);
            EXPECT_EQ(a.program, b.program);
            // quad never sets blend, so each draw keeps the default ALPHA, and it must read back
            // as ALPHA.
            EXPECT_EQ(a.blend, DrawList::Blend::ALPHA);
            EXPECT_EQ(a.dynamicVertices, b.dynamicVertices);
            EXPECT_EQ(a.matrix, b.matrix);
            EXPECT_EQ(a.indices, b.indices);
            expectSameVertices(a.vertices, b.vertices);
        }
    }
}

TEST(DrawListTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeftBehind)
{
    TempDirectory temp;
    const std::string path = temp.path() + "/missing-folder/level.draws";
    // The missing folder makes the save fail, and the failure is logged with the path.
    const std::string log = logOf([&] { EXPECT_FALSE(sample().save(path)); });
    EXPECT_NE(log.find("Failed to write draw list " + path), std::string::npos) << log;
    // A failed save leaves no .tmp file behind either.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

namespace
{
struct BadFile
{
    const char* name;
    // The file's bytes, made from a good file's.
    std::function<std::string(const std::string&, const TempDirectory&)> bytes;
    // This is a fragment that must appear somewhere in the load's log.
    const char* logged;
};

std::ostream& operator<<(std::ostream& stream, const BadFile& bad)
{
    return stream << bad.name;
}

// The word is written little-endian over four bytes from offset, with no bounds check, so offset +
// 4 must not exceed the size.
std::string withWord(std::string bytes, std::size_t offset, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(word >> (8 * i));
    return bytes;
}

// A well-formed file of a list whose first draw was changed after it was made.
std::function<std::string(const std::string&, const TempDirectory&)>
changedDraw(const std::function<void(DrawList::Draw&)>& change)
{
    // change is captured by value, so the lambda still works after changedDraw returns.
    return [change](const std::string&, const TempDirectory& temp)
    {
        DrawList list = sample();
        change(list.frames[0][0]);
        return bytesOf(list, temp);
    };
}

class BadDrawListTest : public ::testing::TestWithParam<BadFile>
{
};
} // namespace

// Whatever is wrong, the file is refused whole with a line naming it and the reason, and the
// list is left empty.
TEST_P(BadDrawListTest, IsRefusedWithALogLine)
{
    TempDirectory temp;
    const BadFile& bad = GetParam();
    const std::string good = bytesOf(sample(), temp);
    // The bytes of a fresh good file go to each case, so patch offsets stay tied to sample's
    // layout.
    const std::string path = temp.writeFile("bad.draws", bad.bytes(good, temp));

    // Starting from sample's data shows that load clears the list rather than leaving the old
    // contents in place.
    DrawList list = sample();
    const std::string log = logOf([&] { EXPECT_FALSE(list.load(path)); });
    EXPECT_NE(log.find("Refusing draw list " + path + ": "), std::string::npos) << log;
    EXPECT_NE(log.find(bad.logged), std::string::npos) << log;
    EXPECT_TRUE(list.textures.empty());
    EXPECT_TRUE(list.programs.empty());
    EXPECT_TRUE(list.frames.empty());
}

// The magic is the first 8 bytes, since othermagic replaces exactly those, and the version is the
// word at offset 8. The cut at 14 stops inside the header, and the cut at 30 inside the texture
// table. A quarter of the file, or all but 20 bytes, stops inside the draws. Cutting 4 bytes or 1
// byte falls short of a complete end mark.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDrawListTest,
    ::testing::Values(
        BadFile{"empty", [](const std::string&, const TempDirectory&) { return std::string(); },
                "not a draw list"},
        BadFile{"othermagic",
                [](const std::string& good, const TempDirectory&) { return "TSLDRAWZ" + good.substr(8); },
                "not a draw list"},
        BadFile{"laterversion",
                [](const std::string& good, const TempDirectory&)
                { return withWord(good, 8, DrawList::VERSION + 1); },
                "format version"},
        BadFile{"cutinheader",
                [](const std::string& good, const TempDirectory&) { return good.substr(0, 14); },
                "ends inside its header"},
        BadFile{"cutintexturetable",
                [](const std::string& good, const TempDirectory&) { return good.substr(0, 30); },
                "ends inside its texture table"},
        BadFile{"cutinfirstdraw",
                [](const std::string& good, const TempDirectory&) { return good.substr(0, good.size() / 4); },
                "ends inside"},
        BadFile{"cutinlastdraw",
                [](const std::string& good, const TempDirectory&)
                { return good.substr(0, good.size() - 20); },
                "ends inside a draw"},
        BadFile{"cutbeforeendmark",
                [](const std::string& good, const TempDirectory&) { return good.substr(0, good.size() - 4); },
                "before its end mark"},
        BadFile{"cutinendmark",
                [](const std::string& good, const TempDirectory&) { return good.substr(0, good.size() - 1); },
                "before its end mark"},
        BadFile{"bytesafterend", [](const std::string& good, const TempDirectory&) { return good + "x"; },
                "bytes follow its end mark"},
        // Past the header: the texture count. A count the file cannot hold allocates nothing.
        BadFile{"hugetexturecount",
                [](const std::string& good, const TempDirectory&) { return withWord(good, 20, 0xFFFFFFFFU); },
                "ends inside its texture table"},
        BadFile{"unknowntexture", changedDraw([](DrawList::Draw& draw) { draw.texture = 2; }),
                "names a texture or program"},
        BadFile{"unknownprogram", changedDraw([](DrawList::Draw& draw) { draw.program = 7; }),
                "names a texture or program"},
        BadFile{"unknownblend", changedDraw([](DrawList::Draw& draw) { draw.blend = DrawList::Blend(9); }),
                "unknown blend"},
        // The first draw's flag byte: past the tables, the frame count, the draw count, the
        // draw's table positions and blend.
        BadFile{"unknownflags",
                [](const std::string& good, const TempDirectory&)
                {
                    std::string bytes = good;
                    // This offset is valid only for the tables that sample writes. Renaming its
                    // textures or programs would shift it. The byte written is a flag value the
                    // reader refuses.
                    bytes[89 + 4 + 4 + 9] = 4;
                    return bytes;
                },
                "unknown flags"},
        BadFile{"indexbeyondvertices", changedDraw([](DrawList::Draw& draw) { draw.indices[4] = 4; }),
                "index names a vertex"},
        BadFile{"parttriangle", changedDraw([](DrawList::Draw& draw) { draw.indices.pop_back(); }),
                "not whole triangles"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(DrawListTest, AMissingFileIsReported)
{
    TempDirectory temp;
    const std::string path = temp.path() + "/none.draws";
    DrawList list;
    const std::string log = logOf([&] { EXPECT_FALSE(list.load(path)); });
    // A file that cannot be opened logs "Failed to open" and is not reported as refused.
    EXPECT_NE(log.find("Failed to open draw list " + path), std::string::npos) << log;
}
