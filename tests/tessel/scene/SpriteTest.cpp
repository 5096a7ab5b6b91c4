/*
 * Tests how Sprite loads from single images and from JSON sprite sheets, how it steps through
 * animation frames, and how it draws through the fixture's recording renderer. frameJson and
 * sheetJson build array-form sheets. SetUp writes a 128 x 128 sheet.png and four.json, a sheet of
 * four 32 x 32 frames along the top row, which fourFrames loads. Drawing tests add the sprite to
 * the fixture's layer and inspect the draws that drawFrame records. Failure tests capture the log
 * with logOf and search it for the file name and the reason. BadSheetTest feeds one malformed
 * sheet per parameter to initFromFile and checks that each is refused, logged and draws nothing.
 */
#include "support/DrawableChecks.h"
#include "support/DrawableFixture.h"

#include "tessel/core/DataFile.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Sprite.h"
#include "tessel/scene/SpriteSheet.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Texture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using tessel::Color;
using tessel::Size2;
using tessel::Vector2;
using tessel::scene::Sprite;
using tessel::scene::SpriteSheet;
using testing_support::DrawableFixture;
using testing_support::expectQuad;

namespace
{
// Builds one untrimmed, unrotated frame at (x, y), w by h texels, inside a sourceW by sourceH
// picture, with a zero trim offset and a centre pivot.
std::string frameJson(int x, int y, int w, int h, int sourceW, int sourceH)
{
    return "{\"frame\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
           ",\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) +
           "},\"rotated\":false,\"sourceSize\":{\"w\":" + std::to_string(sourceW) +
           ",\"h\":" + std::to_string(sourceH) +
           "},\"spriteSourceSize\":{\"x\":0,\"y\":0},\"pivot\":{\"x\":0.5,\"y\":0.5}}";
}

// Joins the frames into an array-form sheet that always names sheet.png at 128 x 128. An empty
// vector gives "frames":[].
std::string sheetJson(const std::vector<std::string>& frames)
{
    std::string joined;
    for (const auto& frame : frames)
        joined += (joined.empty() ? "" : ",") + frame;
    return "{\"frames\":[" + joined + "],\"meta\":{\"image\":\"sheet.png\",\"size\":{\"w\":128,\"h\":128}}}";
}

class SpriteTest : public DrawableFixture
{
protected:
    void SetUp() override
    {
        DrawableFixture::SetUp();
        // The sheets name sheet.png, so the picture is written before any sheet is loaded.
        temp.writePng("sheet.png", 128, 128);
        std::vector<std::string> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(frameJson(i * 32, 0, 32, 32, 32, 32));
        temp.writeFile("four.json", sheetJson(frames));
    }

    std::shared_ptr<Sprite> fourFrames()
    {
        auto sprite = Sprite::createFromFile("four.json");
        // EXPECT rather than ASSERT, so a failed load is recorded and the null pointer is still
        // returned to the caller.
        EXPECT_TRUE(sprite);
        return sprite;
    }
};

TEST_F(SpriteTest, ImageGivesOneCentredQuadAndDrawsItThroughTheProtocol)
{
    temp.writePng("wide.png", 100, 50);
    // A plain picture loads as a single frame the size of the image.
    auto sprite = Sprite::createFromFile("wide.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getSize(), Size2(100.0F, 50.0F));
    ASSERT_EQ(sprite->getFrameCount(), 1U);
    // The corners are bottom-left, bottom-right, top-left and top-right, at half of 100 x 50 on
    // each side. v is 1 on the bottom corners and 0 on the top ones.
    expectQuad(sprite->getFrameVertices()[0],
               {{-50, -25, 0, 1}, {50, -25, 1, 1}, {-50, 25, 0, 0}, {50, 25, 1, 0}});
    EXPECT_EQ(sprite->getBoundingBox().min, Vector2(-50.0F, -25.0F));
    EXPECT_EQ(sprite->getBoundingBox().max, Vector2(50.0F, 25.0F));

    sprite->setPosition(Vector2(10.0F, 20.0F));
    layer->addChild(sprite);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1U);
    const auto& draw = draws[0];
    EXPECT_TRUE(draw.accepted);
    EXPECT_EQ(draw.indexCount, 0U);
    EXPECT_EQ(draw.texture, sprite->getTexture());
    EXPECT_EQ(draw.shader, sprite->getShader());
    // The index list makes two triangles, 0-1-2 and 1-3-2, over the four corners.
    EXPECT_EQ(draw.mesh().indices16(), (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
    const auto uploaded = draw.mesh().verticesPCT();
    ASSERT_EQ(uploaded.size(), 4U);
    EXPECT_FLOAT_EQ(uploaded[3].position.x, 50.0F);
    EXPECT_EQ(uploaded[0].color, Color::WHITE);
    // The expected matrix is the camera's view-projection times the sprite's transform, which
    // includes the (10, 20) position.
    const tessel::Matrix4 expected = layer->getCamera()->getViewProjection() * sprite->getTransform();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(draw.matrix.m[i], expected.m[i]);
    EXPECT_FLOAT_EQ(draw.matrix.m[12], expected.m[12]);
}

TEST_F(SpriteTest, SheetSizeIsThePerAxisMaximumOfSourceSizes)
{
    // The two frames have source sizes of 64 x 32 and 48 x 80.
    temp.writeFile("sizes.json",
                   sheetJson({frameJson(0, 0, 10, 10, 64, 32), frameJson(0, 0, 10, 10, 48, 80)}));
    auto sprite = Sprite::createFromFile("sizes.json");
    ASSERT_TRUE(sprite);
    // The size takes each axis separately: max(64, 48) = 64 wide and max(32, 80) = 80 high.
    EXPECT_EQ(sprite->getSize(), Size2(64.0F, 80.0F));
    // The centred box reaches half the size, so its max corner is (32, 40).
    EXPECT_EQ(sprite->getBoundingBox().max, Vector2(32.0F, 40.0F));
}

TEST_F(SpriteTest, PlayWithoutRepeatStopsOnTheLastFrame)
{
    auto sprite = fourFrames();
    sprite->play(false, 0.1F);
    EXPECT_TRUE(sprite->isPlaying());
    // 0.35 s at 0.1 s a frame crosses three intervals, so frame 0 moves to 3, the last frame, and
    // a play without repeat stops there.
    sprite->update(0.35F);
    EXPECT_EQ(sprite->getCurrentFrame(), 3U);
    EXPECT_FALSE(sprite->isPlaying());
    sprite->update(1.0F);
    EXPECT_EQ(sprite->getCurrentFrame(), 3U);

    // Playing again from the end starts over.
    sprite->play(false, 0.1F);
    // Calling play after stopping on the last frame rewinds to frame 0.
    EXPECT_EQ(sprite->getCurrentFrame(), 0U);
    EXPECT_TRUE(sprite->isPlaying());
}

TEST_F(SpriteTest, RepeatWrapsAndCarriesTheRemainder)
{
    auto sprite = fourFrames();
    sprite->play(true, 0.1F);
    // Three intervals pass, ending on frame 3 with 0.05 s left over.
    sprite->update(0.35F);
    EXPECT_EQ(sprite->getCurrentFrame(), 3U);
    // 0.05 + 0.1 = 0.15 crosses one interval, so frame 3 wraps to 0 and 0.05 s carries over.
    sprite->update(0.1F);
    EXPECT_EQ(sprite->getCurrentFrame(), 0U);
    EXPECT_NEAR(sprite->getTimeSinceLastFrame(), 0.05F, 1e-5F);

    // A long stall wraps as many times as it must, at once.
    sprite->update(4000.02F);
    // Only the range is checked after a stall of about 40,000 intervals: the frame stays below the
    // count of 4.
    EXPECT_LT(sprite->getCurrentFrame(), 4U);
}

TEST_F(SpriteTest, AnExactIntervalDoesNotAdvance)
{
    auto sprite = fourFrames();
    sprite->play(true, 0.25F);
    // Time exactly equal to one interval does not advance the frame. The extra 0.001 s pushes it
    // past the interval and moves to frame 1.
    sprite->update(0.25F);
    EXPECT_EQ(sprite->getCurrentFrame(), 0U);
    sprite->update(0.001F);
    EXPECT_EQ(sprite->getCurrentFrame(), 1U);
}

TEST_F(SpriteTest, ZeroIntervalStepsOncePerUpdateInsteadOfSpinning)
{
    auto sprite = fourFrames();
    sprite->play(true, 0.0F);
    // With a zero interval, a single update moves exactly one frame.
    sprite->update(0.016F);
    EXPECT_EQ(sprite->getCurrentFrame(), 1U);
}

TEST_F(SpriteTest, OneFrameNeverPlaysAndStopResets)
{
    temp.writePng("single.png", 8, 8);
    auto single = Sprite::createFromFile("single.png");
    ASSERT_TRUE(single);
    // play has no effect on a sprite with only one frame.
    single->play(true, 0.1F);
    EXPECT_FALSE(single->isPlaying());

    auto sprite = fourFrames();
    sprite->play(true, 0.1F);
    // 0.25 s at 0.1 s a frame reaches frame 2. stop(true) then rewinds to 0.
    sprite->update(0.25F);
    sprite->stop(true);
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_EQ(sprite->getCurrentFrame(), 0U);
}

TEST_F(SpriteTest, OpacityAndColourAreReuploaded)
{
    auto sprite = fourFrames();
    layer->addChild(sprite);
    sprite->setColor(Color(10, 20, 30, 255));
    // The vertices take the colour with its alpha scaled by opacity: 255 x 0.5 = 127.5, which is
    // stored as 127.
    sprite->setOpacity(0.5F);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1U);
    for (const auto& vertex : draws[0].mesh().verticesPCT())
        EXPECT_EQ(vertex.color, Color(10, 20, 30, 127));

    // Opacity is clamped into 0..1 in both directions.
    sprite->setOpacity(1.7F);
    EXPECT_FLOAT_EQ(sprite->getOpacity(), 1.0F);
    sprite->setOpacity(-3.0F);
    EXPECT_FLOAT_EQ(sprite->getOpacity(), 0.0F);
}

TEST_F(SpriteTest, EmptyFramesLoadAndDrawNothing)
{
    temp.writeFile("empty.json", sheetJson({}));
    // A sheet with no frames still gives a sprite, which has no frames and records no draw.
    auto sprite = Sprite::createFromFile("empty.json");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getFrameCount(), 0U);
    layer->addChild(sprite);
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(SpriteTest, CapitalJsonExtensionIsNotASheet)
{
    // The extension check is case sensitive, so upper.JSON is opened as a texture and fails with
    // the texture message.
    temp.writeFile("upper.JSON", sheetJson({frameJson(0, 0, 8, 8, 8, 8)}));
    const std::string log = logOf([] { EXPECT_FALSE(Sprite::createFromFile("upper.JSON")); });
    EXPECT_NE(log.find("Failed to open texture file upper.JSON"), std::string::npos);
}

TEST_F(SpriteTest, WithoutTheTextureProgramLoadingFails)
{
    // With the texture program removed from the cache, even a valid sheet fails to load.
    tessel::theEngine().getCache()->setShader(tessel::video::PROGRAM_TEXTURE, nullptr);
    EXPECT_FALSE(Sprite::createFromFile("four.json"));
}

// Sheets in the shapes the packers write.

TEST_F(SpriteTest, OldTexturePackerSheetWithRotatedTrimmedFrameAndNoPivot)
{
    std::shared_ptr<Sprite> sprite;
    const std::string log = logOf([&] { sprite = Sprite::createFromFile("trim-rotation.json"); });
    ASSERT_TRUE(sprite);
    // The sheet names "packed.png", which does not exist; the picture beside it under the sheet's own
    // name is used instead, and said so.
    EXPECT_NE(log.find("image packed.png not found, using trim-rotation.png"), std::string::npos) << log;
    ASSERT_TRUE(sprite->getTexture());
    // The texture is the fallback picture, 64 x 128.
    EXPECT_EQ(sprite->getTexture()->getSize(), Size2(64.0F, 128.0F));
    ASSERT_EQ(sprite->getFrameCount(), 4U);
    // The size is the per-axis maximum of the frames' source sizes.
    EXPECT_EQ(sprite->getSize(), Size2(80.0F, 50.0F));
    // Rotated: a 20 x 40 picture stored as 40 x 20 texels at (2, 2), trimmed at (30, 4) out of
    // 80 x 50; no pivot means the centre, so it spans x -10..10 and y -19..21.
    expectQuad(sprite->getFrameVertices()[0], {{-10, -19, 2.0F / 64, 2.0F / 128},
                                               {10, -19, 2.0F / 64, 22.0F / 128},
                                               {-10, 21, 42.0F / 64, 2.0F / 128},
                                               {10, 21, 42.0F / 64, 22.0F / 128}});
    // Frame 1 is an unrotated, centred 16 x 16 quad. Its texels run x 2..18 and y 60..76, with v =
    // 76/128 on the bottom corners.
    expectQuad(sprite->getFrameVertices()[1], {{-8, -8, 2.0F / 64, 76.0F / 128},
                                               {8, -8, 18.0F / 64, 76.0F / 128},
                                               {-8, 8, 2.0F / 64, 60.0F / 128},
                                               {8, 8, 18.0F / 64, 60.0F / 128}});
    layer->addChild(sprite);
    ASSERT_EQ(drawFrame().size(), 1U);
    // The single draw uses the fallback texture.
    EXPECT_EQ(renderer().draws[0].texture, sprite->getTexture());
}

TEST_F(SpriteTest, SheetWithoutItsImageLoadsAndDrawsNothing)
{
    // The sheet has no frames and names a picture that does not exist.
    temp.writeFile("lonely.json", R"({"frames":[],"meta":{"image":"nowhere.png","size":{"w":8,"h":8}}})");
    std::shared_ptr<Sprite> sprite;
    const std::string log = logOf([&] { sprite = Sprite::createFromFile("lonely.json"); });
    ASSERT_TRUE(sprite);
    // A missing picture still gives a sprite, with no texture, and logs the reason.
    EXPECT_FALSE(sprite->getTexture());
    EXPECT_NE(log.find("Failed to open texture file nowhere.png: not found"), std::string::npos);
}

TEST_F(SpriteTest, TrimmedFramesWithBottomCentrePivotStandOnTheOrigin)
{
    auto sprite = Sprite::createFromFile("walker.json");
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->getFrameCount(), 3U);
    EXPECT_EQ(sprite->getSize(), Size2(50.0F, 64.0F));
    // Hit area and culling follow the pictures, which stand on the origin.
    EXPECT_EQ(sprite->getBoundingBox().min, Vector2(-25.0F, 0.0F));
    EXPECT_EQ(sprite->getBoundingBox().max, Vector2(25.0F, 64.0F));
    // walk_01: 12 x 20 at (14, 38) in 40 x 60, whose bottom centre is the origin: x -6..6, y 2..22.
    expectQuad(sprite->getFrameVertices()[0], {{-6, 2, 10.0F / 64, 24.0F / 64},
                                               {6, 2, 22.0F / 64, 24.0F / 64},
                                               {-6, 22, 10.0F / 64, 4.0F / 64},
                                               {6, 22, 22.0F / 64, 4.0F / 64}});
}

TEST_F(SpriteTest, PlainAtlasDrawsItsFramesWithItsTexture)
{
    auto sprite = Sprite::createFromFile("plain.json");
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->getFrameCount(), 3U);
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getTexture()->getSize(), Size2(64.0F, 64.0F));
    // The size is the per-axis maximum of the three frames' source sizes.
    EXPECT_EQ(sprite->getSize(), Size2(32.0F, 40.0F));
    // Frame 1 is a centred 20 x 20 quad over texels x 0..20 and y 16..36, with v = 36/64 on the
    // bottom corners.
    expectQuad(sprite->getFrameVertices()[1], {{-10, -10, 0.0F, 36.0F / 64},
                                               {10, -10, 20.0F / 64, 36.0F / 64},
                                               {-10, 10, 0.0F, 16.0F / 64},
                                               {10, 10, 20.0F / 64, 16.0F / 64}});
    layer->addChild(sprite);
    ASSERT_EQ(drawFrame().size(), 1U);
    EXPECT_TRUE(renderer().draws[0].accepted);
}

TEST_F(SpriteTest, AsepriteSheetWithWindowsImagePathAndPaletteTexture)
{
    auto sprite = Sprite::createFromFile("aseprite.json");
    ASSERT_TRUE(sprite);
    // Only the bare file name flame.png reaches the renderer, and it is loaded once.
    EXPECT_EQ(renderer().textureLoads, std::vector<std::string>{"flame.png"});
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getTexture()->getSize(), Size2(32.0F, 8.0F));
    ASSERT_EQ(sprite->getFrameCount(), 4U);
    // Frame 3 takes u 0.75..1 of the 32-texel-wide texture, which is texels 24..32.
    expectQuad(sprite->getFrameVertices()[3],
               {{-4, -4, 0.75F, 1}, {4, -4, 1, 1}, {-4, 4, 0.75F, 0}, {4, 4, 1, 0}});
    sprite->play(true, 0.1F);
    // 0.25 s at 0.1 s a frame reaches frame 2, whose left edge is u 16/32 = 0.5.
    sprite->update(0.25F);
    layer->addChild(sprite);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1U);
    EXPECT_FLOAT_EQ(draws[0].mesh().verticesPCT()[0].texCoord.x, 0.5F); // frame 2
}

TEST_F(SpriteTest, HashFormSheetIsRefused)
{
    std::shared_ptr<Sprite> sprite;
    const std::string log = logOf([&] { sprite = Sprite::createFromFile("hash-form.json"); });
    // A sheet whose frames are keyed by name instead of listed in an array is refused, and the log
    // names the "frames" key.
    EXPECT_FALSE(sprite);
    EXPECT_NE(log.find("Sprite sheet hash-form.json: \"frames\" is missing or invalid"), std::string::npos)
        << log;
}

TEST_F(SpriteTest, ASheetImageOutsideTheResourceFoldersIsNeverOpened)
{
    const std::string frame =
        R"({"frame":{"x":0,"y":0,"w":4,"h":4},"rotated":false,"sourceSize":{"w":4,"h":4},)"
        R"("spriteSourceSize":{"x":0,"y":0}})";
    temp.writePng("inside.png", 4, 4);
    // The image name climbs out of the resource folders.
    temp.writeFile("climbing.json",
                   "{\"frames\":[" + frame + R"(],"meta":{"image":"../inside.png","size":{"w":4,"h":4}}})");
    std::shared_ptr<Sprite> sprite;
    const std::string log = logOf([&] { sprite = Sprite::createFromFile("climbing.json"); });
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->getTexture());
    EXPECT_TRUE(renderer().textureLoads.empty());
    // The exact log is a single line, so no texture-open failure is logged after the refusal.
    EXPECT_EQ(log, "Sprite sheet climbing.json names \"../inside.png\", a file outside the resource folders; "
                   "not opened\n");

    temp.writeFile("unnamed.json",
                   "{\"frames\":[" + frame + R"(],"meta":{"image":"","size":{"w":4,"h":4}}})");
    // An empty image name still loads the sprite and logs exactly one line.
    EXPECT_EQ(logOf([] { EXPECT_TRUE(Sprite::createFromFile("unnamed.json")); }),
              "Sprite sheet unnamed.json names no image; it draws nothing\n");

    // An absolute path is looked for by its last component in the resource folders.
    temp.writeFile("absolute.json",
                   "{\"frames\":[" + frame + R"(],"meta":{"image":"/etc/inside.png","size":{"w":4,"h":4}}})");
    const auto found = Sprite::createFromFile("absolute.json");
    ASSERT_TRUE(found);
    // Only the last path component reaches the renderer.
    EXPECT_EQ(renderer().textureLoads, std::vector<std::string>{"inside.png"});
}

// Malformed sheets: refused with the file and the key named, never a crash.
struct BadSheet
{
    // The name is both the sheet's file stem and the test's name.
    const char* name;
    std::string contents;
    // The logged text is a fragment that must appear in the log, alongside the file name.
    const char* logged;
    // Spaces written before the last character: a file over a size cap is made only by the case
    // that needs it, not by every start of the test program.
    std::size_t padding = 0;
};

// Padding goes before the last character so that the closing brace stays last. For example, "{}"
// padded by 3 becomes "{   }".
std::string fileOf(const BadSheet& bad)
{
    std::string contents = bad.contents;
    if (bad.padding > 0)
        contents.insert(contents.size() - 1, bad.padding, ' ');
    return contents;
}

// gtest prints the case by its name, never as a dump of its bytes.
void PrintTo(const BadSheet& bad, std::ostream* out)
{
    *out << bad.name << " (" << bad.contents.size() + bad.padding << " bytes; logged: " << bad.logged << ")";
}

class BadSheetTest : public DrawableFixture, public ::testing::WithParamInterface<BadSheet>
{
};

TEST_P(BadSheetTest, IsRefusedCleanly)
{
    const BadSheet& bad = GetParam();
    // Each case writes its own file, named after the case.
    const std::string file = std::string(bad.name) + ".json";
    temp.writeFile(file, fileOf(bad));
    // initFromFile is called on an existing object, so after the refusal the sprite can still be
    // checked for frames and drawn.
    auto sprite = std::make_shared<Sprite>();
    const std::string log = logOf([&] { EXPECT_FALSE(sprite->initFromFile(file)); });
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_NE(log.find(bad.logged), std::string::npos) << log;
    EXPECT_EQ(sprite->getFrameCount(), 0U);
    layer->addChild(sprite);
    // A refused sheet leaves nothing to draw.
    EXPECT_TRUE(drawFrame().empty());
}

// A valid meta block used by the built sheets: sheet.png at 64 x 64.
const std::string META = R"("meta":{"image":"sheet.png","size":{"w":64,"h":64}})";
// One valid 8 x 8 frame body without its braces and without a pivot, which the cases edit one key
// at a time.
const std::string FRAME = R"("frame":{"x":0,"y":0,"w":8,"h":8},"rotated":false,"sourceSize":{"w":8,"h":8},)"
                          R"("spriteSourceSize":{"x":0,"y":0})";

// Wraps the body in braces as the only entry of the frames array.
std::string sheetWithFrame(const std::string& frameBody)
{
    return "{\"frames\":[{" + frameBody + "}]," + META + "}";
}

// Replaces the first occurrence only. Each use in the table passes text that occurs once in FRAME.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A sheet of `count` copies of one frame.
std::string sheetWithFrames(std::size_t count)
{
    std::string frames;
    for (std::size_t i = 0; i < count; ++i)
        frames += (i == 0 ? "{" : ",{") + FRAME + "}";
    return "{\"frames\":[" + frames + "]," + META + "}";
}

// Worked offsets: "truncated" is 20 characters long, so offset 20 is its end. In "comma", offset
// 13 is the quote that opens "meta", where a comma was expected. "deep" nests 200,000 arrays.
// "toomanyframes" holds one frame more than MAX_FRAMES. "oversized" is padded by
// MAX_DATA_FILE_BYTES spaces on top of its own text, which puts it over that cap. Test names come
// from the case names.
INSTANTIATE_TEST_SUITE_P(
    Sheets, BadSheetTest,
    ::testing::Values(
        BadSheet{"empty", "", "Failed to parse"},
        BadSheet{"truncated",
                 "{\"frames\":[{\"frame\":", "Failed to parse truncated.json: invalid value at offset 20"},
        BadSheet{"comma", "{\"frames\":[] \"meta\":{}}",
                 "Failed to parse comma.json: missing a comma or '}' after an object member at offset 13"},
        BadSheet{"xml", "<TextureAtlas imagePath=\"a.png\"></TextureAtlas>", "Failed to parse"},
        BadSheet{"deep", std::string(200000, '['), "Failed to parse"},
        BadSheet{"array", "[1,2,3]", "top level"}, BadSheet{"nometa", "{\"frames\":[]}", "\"meta\""},
        BadSheet{"nosize", R"({"frames":[],"meta":{"image":"a.png"}})", "meta.size"},
        BadSheet{"zerowidth", R"({"frames":[],"meta":{"image":"a.png","size":{"w":0,"h":4}}})",
                 "meta.size.w"},
        BadSheet{"stringsize", R"({"frames":[],"meta":{"image":"a.png","size":{"w":"64","h":4}}})",
                 "meta.size.w"},
        BadSheet{"noimage", R"({"frames":[],"meta":{"size":{"w":4,"h":4}}})", "meta.image"},
        BadSheet{"hashform", "{\"frames\":{\"a.png\":{" + FRAME + "}}," + META + "}", "\"frames\""},
        BadSheet{"notobject", "{\"frames\":[7]," + META + "}", "frames[0]"},
        BadSheet{
            "noframe",
            sheetWithFrame(R"("rotated":false,"sourceSize":{"w":8,"h":8},"spriteSourceSize":{"x":0,"y":0})"),
            "frames[0].frame"},
        BadSheet{"fraction",
                 sheetWithFrame(replaced(FRAME, "\"x\":0,\"y\":0,\"w\"", "\"x\":10.5,\"y\":0,\"w\"")),
                 "frames[0].frame.x"},
        BadSheet{
            "huge",
            sheetWithFrame(replaced(FRAME, "\"w\":8,\"h\":8},\"rotated", "\"w\":1e20,\"h\":8},\"rotated")),
            "frames[0].frame.w"},
        BadSheet{"negative",
                 sheetWithFrame(replaced(FRAME, "\"w\":8,\"h\":8},\"rotated", "\"w\":-8,\"h\":8},\"rotated")),
                 "frames[0].frame.w"},
        BadSheet{"norotated", sheetWithFrame(replaced(FRAME, "\"rotated\":false,", "")), "frames[0].rotated"},
        BadSheet{"rotatedstring", sheetWithFrame(replaced(FRAME, "false", "\"yes\"")), "frames[0].rotated"},
        BadSheet{"nosource", sheetWithFrame(replaced(FRAME, "\"sourceSize\":{\"w\":8,\"h\":8},", "")),
                 "frames[0].sourceSize"},
        BadSheet{"trimstring", sheetWithFrame(replaced(FRAME, "{\"x\":0,\"y\":0}", "{\"x\":\"0\",\"y\":0}")),
                 "frames[0].spriteSourceSize.x"},
        BadSheet{"pivotstring", sheetWithFrame(FRAME + ",\"pivot\":\"centre\""), "frames[0].pivot"},
        BadSheet{"pivotpartial", sheetWithFrame(FRAME + ",\"pivot\":{\"x\":0.5}"), "frames[0].pivot.y"},
        BadSheet{"toomanyframes", sheetWithFrames(SpriteSheet::MAX_FRAMES + 1),
                 "4,097 frames, more than the 4,096 a sheet may hold; not loaded"},
        BadSheet{"oversized", "{\"frames\":[]," + META + "}",
                 "more than 16,777,216 bytes, the most a data file may hold", tessel::MAX_DATA_FILE_BYTES}),
    [](const ::testing::TestParamInfo<BadSheet>& info) { return std::string(info.param.name); });
} // namespace

namespace
{
using SpriteSchedulingTest = SpriteTest;

TEST_F(SpriteSchedulingTest, PlayingSpritesAreUpdatedByTheFrameLoopUntilStopped)
{
    auto sprite = fourFrames();
    // The tiny interval means any frame time that passes moves the sprite on, without the test
    // itself calling update.
    sprite->play(true, 1e-7F);
    tessel::theEngine().run();
    const uint32_t advanced = sprite->getCurrentFrame();
    // Either a frame advanced or time has built up toward the next one, which shows the loop
    // updated the sprite.
    EXPECT_TRUE(advanced != 0U || sprite->getTimeSinceLastFrame() > 0.0F);
    sprite->stop(false);
    // stop(false) keeps the carried time, and the following run leaves it unchanged, so a stopped
    // sprite is no longer updated.
    const float carried = sprite->getTimeSinceLastFrame();
    tessel::theEngine().run();
    EXPECT_EQ(sprite->getTimeSinceLastFrame(), carried);

    // A playing sprite that goes away takes its callback with it.
    sprite->play(true, 1e-7F);
    // The last reference is dropped while the sprite is playing, and the next run goes ahead
    // without it.
    sprite.reset();
    tessel::theEngine().run();
}

TEST_F(SpriteSchedulingTest, ByteOrderMarkIsSkipped)
{
    // The three bytes before the JSON are the byte order mark the test name refers to.
    temp.writeFile("bom.json", "\xEF\xBB\xBF" + sheetJson({frameJson(0, 0, 8, 8, 8, 8)}));
    auto sprite = Sprite::createFromFile("bom.json");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getFrameCount(), 1U);
}
} // namespace
