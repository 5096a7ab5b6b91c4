/*
 * Checks that the harness, given a record-draws path, keeps each frame's draws as the renderer was
 * handed them, writes them to a file on finish, and that DrawList reads back the same textures,
 * program, matrices, indices and vertices. The fixture's handed() copies, per frame, what each
 * drawn mesh held, so the test can compare it with the loaded list. The calls run in a set order:
 * prepare, then watchRenderer before any drawable makes a mesh, then beginFrame, drawFrame and
 * endFrame for each frame, and finish last. A second test checks that without the option no
 * observer is set and a large mesh keeps no vertex copy.
 */
#include "support/DrawableFixture.h"

#include "tessel/engine/Engine.h"
#include "tessel/harness/DrawList.h"
#include "tessel/harness/Harness.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tessel;
using testing_support::DrawableFixture;
using testing_support::DrawRecord;

namespace
{
// What the renderer was handed for one draw, copied when it was drawn.
struct HandedDraw
{
    std::string texture;
    Matrix4 matrix;
    std::vector<video::VertexPCT> vertices;
    std::vector<uint16_t> indices;
};

class DrawRecorderTest : public DrawableFixture
{
protected:
    void TearDown() override
    {
        // Puts a default harness back on the process engine, so a recording prepared here does not
        // reach the next test.
        theEngine().getHarness() = Harness();
        DrawableFixture::TearDown();
    }

    // The frame's draws of textures loaded from files, as the renderer had them.
    static std::vector<HandedDraw> handed(const std::vector<DrawRecord>& draws)
    {
        // Keeps the draws in the renderer's order, so index 0 is the hero sprite and index 1 the
        // particles in the test below.
        std::vector<HandedDraw> result;
        for (const DrawRecord& draw : draws)
        {
            // Draws the renderer refused and textures with no file name are skipped; the picture
            // made in memory is one of these, so a frame of three renderer draws gives two handed
            // draws here.
            if (!draw.accepted || draw.texture->getFilename().empty())
                continue;
            // An index count of zero stands for all of the mesh buffer's indices; otherwise only
            // the first indexCount were drawn.
            const uint32_t count = draw.indexCount ? draw.indexCount : draw.meshBuffer->getIndexCount();
            auto indices = draw.mesh().indices16();
            // Cuts the mesh's index copy to the drawn count, so it compares one for one with the
            // recorded indices.
            indices.resize(count);
            result.push_back({draw.texture->getFilename(), draw.matrix, draw.mesh().verticesPCT(), indices});
        }
        return result;
    }
};
} // namespace

// Sprites (small meshes), a particle system (a mesh larger than the batching copies) and a
// picture made in memory, over two frames, through the harness to a file and back.
TEST_F(DrawRecorderTest, TheHarnessRecordsEveryFramesDrawsAsTheRendererHadThem)
{
    temp.writePng("hero.png", 8, 8);
    temp.writePng("dot.png", 4, 4);
    temp.writeFile("sparks.json", R"({"textureFileName":"dot.png","maxParticles":40,"particleLifespan":1})");
    RunOptions options;
    options.recordDraws = temp.path() + "/run.draws";
    Harness& harness = theEngine().getHarness();
    ASSERT_TRUE(harness.prepare(options));
    harness.watchRenderer(renderer()); // before the drawables make their meshes

    const auto hero = scene::Sprite::createFromFile("hero.png");
    ASSERT_TRUE(hero);
    hero->setPosition(Vector2(100.0F, 50.0F));
    layer->addChild(hero);
    const auto sparks = scene::ParticleSystem::createFromFile("sparks.json");
    ASSERT_TRUE(sparks);
    layer->addChild(sparks);
    sparks->update(0.6F); // 24 particles: more vertices than a batching copy holds
    const auto made = scene::Sprite::createFromFile("hero.png");
    ASSERT_TRUE(made);
    // Four by four pixels at four bytes each, 64 bytes, every one 200.
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    made->setTexture(renderer().loadTextureFromData(pixels.data(), Size2(4.0F, 4.0F), false, false));
    layer->addChild(made);

    std::vector<std::vector<HandedDraw>> frames;
    for (uint64_t frame = 1; frame <= 2; ++frame)
    {
        harness.beginFrame(frame);
        frames.push_back(handed(drawFrame()));
        // Hero, particles and the made picture: three renderer draws in each frame.
        EXPECT_EQ(renderer().draws.size(), 3U);
        harness.endFrame(frame, frame == 2, 1000);
        // This move after the first frame is what makes the two recorded hero matrices differ
        // below.
        hero->setPosition(Vector2(140.0F, -20.0F));
        sparks->update(0.2F);
    }
    drawFrame(); // a final screenshot's redraw, outside every frame
    // logOf returns the log text written while finish runs, so the summary line can be searched.
    const std::string log = testing_support::DrawableFixture::logOf([&] { harness.finish(2); });
    // Two frames of two file-textured draws each give the 4 draws.
    EXPECT_NE(log.find("Recorded 2 frames, 4 draws to " + options.recordDraws + " (2 draws left out"),
              std::string::npos)
        << log;
    // After finish no .tmp file remains beside the recording.
    EXPECT_FALSE(std::filesystem::exists(options.recordDraws + ".tmp"));

    DrawList list;
    ASSERT_TRUE(list.load(options.recordDraws));
    EXPECT_EQ(list.windowSize, Size2(800.0F, 600.0F));
    ASSERT_EQ(list.frames.size(), 2U);
    for (std::size_t f = 0; f < frames.size(); ++f)
    {
        ASSERT_EQ(list.frames[f].size(), frames[f].size()) << "frame " << f;
        for (std::size_t d = 0; d < frames[f].size(); ++d)
        {
            const DrawList::Draw& recorded = list.frames[f][d];
            const HandedDraw& expected = frames[f][d];
            EXPECT_EQ(list.textures[recorded.texture].filename, expected.texture);
            // Every draw in this scene is expected under the textured program.
            EXPECT_EQ(list.programs[recorded.program], video::PROGRAM_TEXTURE);
            EXPECT_EQ(recorded.matrix, expected.matrix);
            ASSERT_EQ(recorded.indices.size(), expected.indices.size());
            for (std::size_t i = 0; i < expected.indices.size(); ++i)
                EXPECT_EQ(recorded.indices[i], expected.indices[i]) << i;
            // The vertices up to the last one drawn: the particle mesh holds room for more.
            ASSERT_LE(recorded.vertices.size(), expected.vertices.size());
            for (std::size_t v = 0; v < recorded.vertices.size(); ++v)
            {
                EXPECT_EQ(recorded.vertices[v].position.x, expected.vertices[v].position.x);
                EXPECT_EQ(recorded.vertices[v].position.y, expected.vertices[v].position.y);
                EXPECT_EQ(recorded.vertices[v].color, expected.vertices[v].color);
                EXPECT_EQ(recorded.vertices[v].texCoord.x, expected.vertices[v].texCoord.x);
                EXPECT_EQ(recorded.vertices[v].texCoord.y, expected.vertices[v].texCoord.y);
            }
        }
    }
    // The sprite moved between the frames; the particles grew past a batching copy's size.
    EXPECT_NE(list.frames[0][0].matrix, list.frames[1][0].matrix);
    EXPECT_GT(list.frames[0][1].vertices.size(), video::MeshBuffer::MAX_COPIED_VERTICES);
    // The extra 0.2 seconds of update between frames leaves more particles, so more recorded
    // vertices.
    EXPECT_GT(list.frames[1][1].vertices.size(), list.frames[0][1].vertices.size());
    EXPECT_TRUE(list.frames[1][1].dynamicVertices);
}

TEST_F(DrawRecorderTest, WithoutTheOptionNothingListensAndLargeMeshesKeepNoCopy)
{
    temp.writePng("dot.png", 4, 4);
    temp.writeFile("sparks.json", R"({"textureFileName":"dot.png","maxParticles":40})");
    Harness& harness = theEngine().getHarness();
    ASSERT_TRUE(harness.prepare(RunOptions()));
    harness.watchRenderer(renderer());
    // With recordDraws empty, watchRenderer leaves the renderer with no draw observer.
    EXPECT_EQ(renderer().getDrawObserver(), nullptr);
    const auto sparks = scene::ParticleSystem::createFromFile("sparks.json");
    ASSERT_TRUE(sparks);
    layer->addChild(sparks);
    sparks->update(0.5F);
    drawFrame();
    ASSERT_EQ(renderer().draws.size(), 1U);
    // Without an observer the particle mesh, larger than a batching copy, holds no copy of its
    // vertices.
    EXPECT_TRUE(renderer().draws[0].meshBuffer->getVertexCopy().empty());
}
