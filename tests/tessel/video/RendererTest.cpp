/*
 * Exercises the renderer the engine fixture provides: draw validation and its draw-call count,
 * uploads to textures and meshes, a missing texture file, the vsync rule, window-to-clip mapping,
 * texture layer limits and the built-in programs. The quad helper builds a four-vertex, six-index
 * mesh with whatever attribute mask a case asks for, so shader and vertex mismatches can be
 * provoked on purpose.
 */
#include "tessel/video/Renderer.h"
#include "support/EngineFixture.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;
using namespace tessel::video;

namespace
{
class RendererTest : public testing_support::EngineFixture
{
protected:
    // Four zeroed VertexPCT back the vertex data whatever the mask. Only the mask and the stride
    // from vertexSizeOf(attributes) change, so the same quad can be offered to programs expecting
    // different layouts.
    std::shared_ptr<MeshBuffer> quad(uint32_t attributes)
    {
        const std::vector<uint16_t> indices = {0, 1, 2, 1, 3, 2};
        const std::vector<VertexPCT> vertices(4);
        return renderer().createMeshBuffer(indices.data(), 2, 6, false, vertices.data(),
                                           vertexSizeOf(attributes), 4, true, attributes);
    }
    Renderer& renderer() { return *theEngine().getRenderer(); }
};
} // namespace

TEST_F(RendererTest, DrawMeshRefusesWithoutShaderOnMismatchAndTooManyIndices)
{
    auto mesh = quad(VertexPCT::ATTRIBUTES);
    renderer().clear();
    // No shader is bound yet, so even a well-formed mesh is refused.
    EXPECT_FALSE(renderer().drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST));

    // A shader loaded from no sources, declaring only the VertexPCT mask, is enough for drawMesh
    // to accept meshes of that layout.
    renderer().bindShader(renderer().loadShaderFromMemory(nullptr, 0, nullptr, 0, VertexPCT::ATTRIBUTES));
    // Each refusal covers one rule: attributes unlike the shader's, an index count of 7 on a
    // six-index mesh, and a null mesh. None of them counts as a draw call.
    EXPECT_FALSE(renderer().drawMesh(quad(VertexPC::ATTRIBUTES), 0, DrawMode::TRIANGLE_LIST));
    EXPECT_FALSE(renderer().drawMesh(mesh, 7, DrawMode::TRIANGLE_LIST));
    EXPECT_FALSE(renderer().drawMesh(nullptr, 0, DrawMode::TRIANGLE_LIST));
    EXPECT_EQ(renderer().getDrawCallCount(), 0U);

    // Counts 0, 6 and 3 are all accepted, each adding one draw call; clear() then resets the count
    // to zero.
    EXPECT_TRUE(renderer().drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST));
    EXPECT_TRUE(renderer().drawMesh(mesh, 6, DrawMode::TRIANGLE_LIST));
    EXPECT_TRUE(renderer().drawMesh(mesh, 3, DrawMode::TRIANGLE_LIST));
    EXPECT_EQ(renderer().getDrawCallCount(), 3U);
    renderer().clear();
    EXPECT_EQ(renderer().getDrawCallCount(), 0U);
}

TEST_F(RendererTest, StaticResourcesRefuseUploadsButRecordTheNewSize)
{
    // The upload with no pixels is refused, yet the texture reports the requested 8 by 2
    // afterwards.
    auto texture = renderer().createTexture({4, 4}, false, false);
    EXPECT_FALSE(texture->upload(nullptr, {8, 2}));
    EXPECT_EQ(texture->getSize(), Size2(8, 2));

    auto mesh = quad(VertexPCT::ATTRIBUTES);
    // The same holds for indices: the upload fails but the count becomes 3. The mesh got false for
    // its index data and true for its vertex data, and only the vertex upload succeeds.
    EXPECT_FALSE(mesh->uploadIndices(nullptr, 3));
    EXPECT_EQ(mesh->getIndexCount(), 3U);
    EXPECT_TRUE(mesh->uploadVertices(nullptr, 8));
}

TEST_F(RendererTest, MissingTextureFileLogsTheReasonAndGivesNothing)
{
    // Captures stderr through gtest's internal hook; the whole output must equal one line naming
    // the file and the reason.
    testing::internal::CaptureStderr();
    EXPECT_EQ(renderer().loadTextureFromFile("no-such-picture.png", false, true), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failed to open texture file no-such-picture.png: not found\n");
}

TEST_F(RendererTest, PresentWaitsForTheDisplayOnlyWhenBothThePlayerAndTheRunAllowIt)
{
    const struct
    {
        bool chosen;
        bool allowed;
        bool waits;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases)
    {
        renderer().setVsyncAllowed(c.allowed);
        renderer().setVsync(c.chosen);
        EXPECT_EQ(renderer().waitsForVsync(), c.waits) << "vsync " << (c.chosen ? "on" : "off") << ", run "
                                                       << (c.allowed ? "allows" : "forbids") << " it";
    }
}

TEST_F(RendererTest, WindowToClipSpaceMapsCornersWithYUp)
{
    // The window is taken as 800 by 600. The top-left (0, 0) maps to (-1, 1), (800, 600) maps to
    // (1, -1) and the centre maps to the origin, so window y runs opposite to clip y.
    EXPECT_EQ(renderer().windowToClipSpace({0, 0}), Vector2(-1, 1));
    EXPECT_EQ(renderer().windowToClipSpace({800, 600}), Vector2(1, -1));
    EXPECT_EQ(renderer().windowToClipSpace({400, 300}), Vector2(0, 0));
}

TEST_F(RendererTest, TextureLayersBeyondTheSecondAreRefused)
{
    auto texture = renderer().createTexture({1, 1}, false, false);
    // Layers 0 and 1 are valid; binding layer 2 fails and leaves that layer empty.
    EXPECT_TRUE(renderer().bindTexture(texture, 1));
    EXPECT_EQ(renderer().getActiveTexture(1), texture);
    EXPECT_FALSE(renderer().bindTexture(texture, 2));
    EXPECT_EQ(renderer().getActiveTexture(2), nullptr);
}

TEST_F(RendererTest, TheDrawingFreeRendererOffersTheBuiltInProgramsSoDrawsValidateAsOnADevice)
{
    // Each built-in program must come from the cache carrying the attribute mask of its vertex
    // type, and a quad of that type must then draw.
    const auto& cache = theEngine().getCache();
    const struct
    {
        const char* name;
        uint32_t attributes;
    } programs[] = {{PROGRAM_TEXTURE, VertexPCT::ATTRIBUTES}, {PROGRAM_COLOR, VertexPC::ATTRIBUTES}};
    for (const auto& program : programs)
    {
        const auto shader = cache->getShader(program.name);
        ASSERT_TRUE(shader) << program.name;
        EXPECT_EQ(shader->getVertexAttributes(), program.attributes) << program.name;
        renderer().bindShader(shader);
        EXPECT_TRUE(renderer().drawMesh(quad(program.attributes), 0, DrawMode::TRIANGLE_LIST))
            << program.name;
    }
}
