/*
 * Exercises the OpenGL resources against the fixture's live context: textures and their mip
 * chains, mesh buffers, shader constant blocks, program loading and render targets. Two static
 * helpers read back what the driver holds. Each binds the texture, queries it, then restores
 * whichever 2D texture was bound before, leaving the renderer's binding as it found it.
 * flatTexture builds one-colour textures through the renderer's own loader, so the chains measured
 * are the ones the engine makes.
 */
#include "support/GLFixture.h"

#include "tessel/video/VertexFormat.h"
#include "tessel/video/gl/MeshBufferGL.h"
#include "tessel/video/gl/RenderTargetGL.h"
#include "tessel/video/gl/RendererGL.h"
#include "tessel/video/gl/ShaderGL.h"
#include "tessel/video/gl/TextureGL.h"

#include <epoxy/gl.h>

#include <cstring>

using namespace tessel;
using namespace tessel::video;
using testing_support::near;

namespace
{
class ResourcesGLTest : public testing_support::GLFixture
{
protected:
    struct Level
    {
        int width;
        int height;
    };

    // Asks the driver for the size of every level that getMipLevels reports, so the engine's count
    // and the device's sizes are checked together.
    static std::vector<Level> levelsOf(const TextureGL& texture)
    {
        std::vector<Level> levels;
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture.getTextureId());
        for (GLint level = 0; level < static_cast<GLint>(texture.getMipLevels()); ++level)
        {
            Level size{};
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &size.width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &size.height);
            levels.push_back(size);
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        return levels;
    }

    // count must be at least the level's pixel count, because glGetTexImage writes the whole level
    // into the buffer.
    static std::vector<uint8_t> levelPixels(const TextureGL& texture, GLint level, std::size_t count)
    {
        std::vector<uint8_t> pixels(count * 4);
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture.getTextureId());
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        return pixels;
    }

    // Fills all width × height texels with the one colour, in RGBA order.
    std::shared_ptr<TextureGL> flatTexture(int width, int height, const Color& color, bool mipmaps)
    {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        return std::dynamic_pointer_cast<TextureGL>(renderer().loadTextureFromData(
            pixels.data(), Size2(static_cast<float>(width), static_cast<float>(height)), false, mipmaps));
    }
};
} // namespace

TEST_F(ResourcesGLTest, MipChainsHalveDownToOnePixel)
{
    struct ChainCase
    {
        int width;
        int height;
        std::vector<Level> levels;
    };
    // Each level halves its sides and rounds down, never below 1: 5 by 3 gives 2 by 1, then 1 by
    // 1. The number of levels is floor(log2 of the larger side) plus 1, so 8 by 8 has 4.
    const ChainCase cases[] = {
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
        {1, 1, {{1, 1}}},
        {8, 8, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
    };
    for (const ChainCase& c : cases)
    {
        const auto texture = flatTexture(c.width, c.height, Color(200, 100, 50, 255), true);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getMipLevels(), c.levels.size()) << c.width << "x" << c.height;
        const auto levels = levelsOf(*texture);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i)
        {
            EXPECT_EQ(levels[i].width, c.levels[i].width) << c.width << "x" << c.height << " level " << i;
            EXPECT_EQ(levels[i].height, c.levels[i].height) << c.width << "x" << c.height << " level " << i;
        }
        // A flat picture stays flat all the way down.
        const auto last = levelPixels(*texture, static_cast<GLint>(levels.size() - 1), 1);
        EXPECT_TRUE(near(Color(last[0], last[1], last[2], last[3]), Color(200, 100, 50, 255), 1));
    }
    // Without mipmaps, a texture keeps only its base level.
    EXPECT_EQ(flatTexture(5, 3, Color::WHITE, false)->getMipLevels(), 1U);
}

TEST_F(ResourcesGLTest, MipLevelsWeighColourByAlpha)
{
    // Left column opaque red, right column transparent green: the 1 x 1 level must not turn
    // olive, because a transparent texel brings no colour.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 0};
    const auto texture = std::dynamic_pointer_cast<TextureGL>(
        renderer().loadTextureFromData(pixels.data(), Size2(2, 1), false, true));
    ASSERT_TRUE(texture);
    // For a 2 by 1 picture, level 1 is the 1 by 1 level.
    const auto last = levelPixels(*texture, 1, 1);
    // Alpha averages 255 and 0 to about 128, while the colour stays pure red.
    EXPECT_TRUE(near(Color(last[0], last[1], last[2], last[3]), Color(255, 0, 0, 128), 2));
}

TEST_F(ResourcesGLTest, TextureUploadsFollowTheDynamicFlag)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    // The second flag false makes a fixed texture, and a fixed texture refuses later uploads.
    auto fixed = renderer().createTexture(Size2(2, 2), false, false);
    ASSERT_TRUE(fixed);
    EXPECT_FALSE(fixed->upload(pixels.data(), Size2(4, 4)));
    EXPECT_EQ(fixed->getSize(), Size2(4, 4)) << "the size is recorded all the same";

    auto dynamic = std::dynamic_pointer_cast<TextureGL>(renderer().createTexture(Size2(2, 2), true, false));
    ASSERT_TRUE(dynamic);
    // A dynamic texture accepts an upload at its own size and a larger one, and the device store
    // grows to 4 wide to match.
    EXPECT_TRUE(dynamic->upload(pixels.data(), Size2(2, 2)));
    EXPECT_TRUE(dynamic->upload(pixels.data(), Size2(4, 4)));
    EXPECT_EQ(dynamic->getWidth(), 4U);
    EXPECT_EQ(levelsOf(*dynamic)[0].width, 4);

    EXPECT_FALSE(renderer().createTexture(Size2(0, 3), false, false)) << "an empty texture is refused";
    // A missing file gives no texture.
    EXPECT_FALSE(renderer().loadTextureFromFile("no-such-picture.png", false, true));
}

TEST_F(ResourcesGLTest, DynamicBuffersKeepTheirCapacityAndGrowToExactSize)
{
    const VertexPCT vertices[8] = {};
    const uint16_t indices[12] = {};
    // Indices are 2 bytes each, 6 of them, with 4 vertices; both stores are dynamic.
    auto mesh = std::dynamic_pointer_cast<MeshBufferGL>(renderer().createMeshBuffer(
        indices, 2, 6, true, vertices, sizeof(VertexPCT), 4, true, VertexPCT::ATTRIBUTES));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getVertexBufferSize(), 4 * sizeof(VertexPCT));

    EXPECT_TRUE(mesh->uploadVertices(vertices, 2));
    EXPECT_EQ(mesh->getVertexCount(), 2U);
    EXPECT_EQ(mesh->getVertexBufferSize(), 4 * sizeof(VertexPCT)) << "a smaller upload keeps the store";
    // A larger upload reallocates to exactly 8 vertices, with no spare room.
    EXPECT_TRUE(mesh->uploadVertices(vertices, 8));
    EXPECT_EQ(mesh->getVertexBufferSize(), 8 * sizeof(VertexPCT));
    EXPECT_TRUE(mesh->uploadIndices(indices, 12));
    // 12 indices of 2 bytes each.
    EXPECT_EQ(mesh->getIndexBufferSize(), 24U);

    auto fixed = renderer().createMeshBuffer(indices, 2, 6, false, vertices, sizeof(VertexPCT), 4, false,
                                             VertexPCT::ATTRIBUTES);
    // A fixed buffer refuses the upload, yet the new count is recorded all the same.
    EXPECT_FALSE(fixed->uploadVertices(vertices, 8));
    EXPECT_EQ(fixed->getVertexCount(), 8U);
}

TEST_F(ResourcesGLTest, MalformedMeshBuffersAreRefused)
{
    const VertexPCT vertices[4] = {};
    const uint16_t indices[6] = {};
    EXPECT_FALSE(renderer().createMeshBuffer(indices, 3, 6, false, vertices, sizeof(VertexPCT), 4, false,
                                             VertexPCT::ATTRIBUTES))
        << "index size 3";
    // Refused because the given stride differs from the total size of the attribute set.
    EXPECT_FALSE(
        renderer().createMeshBuffer(indices, 2, 6, false, vertices, 24, 4, false, VertexPC::ATTRIBUTES))
        << "24-byte vertices for a 16-byte set";
}

TEST_F(ResourcesGLTest, ConstantBlocksGrowAndKeepTheirBytes)
{
    auto shader = std::dynamic_pointer_cast<ShaderGL>(cachedShader("shaderTexture"));
    ASSERT_TRUE(shader);
    // 64 bytes is one 4 by 4 float matrix, the size the block starts with.
    EXPECT_EQ(shader->getVertexShaderData().size(), 64U);
    Matrix4 first = Matrix4::IDENTITY;
    // m[12] is float 12, bytes 48 to 51 of the block.
    first.m[12] = 7.0F;
    ASSERT_TRUE(shader->setVertexShaderConstant(0, std::vector<Matrix4>{first}));
    // Writing at byte 64 grows the block to 128 bytes.
    ASSERT_TRUE(shader->setVertexShaderConstant(64, std::vector<Matrix4>{Matrix4::IDENTITY}));
    const auto& data = shader->getVertexShaderData();
    ASSERT_EQ(data.size(), 128U);
    float kept = 0.0F;
    // Reading float 12 back shows that the bytes written first survived the growth.
    std::memcpy(&kept, data.data() + 12 * sizeof(float), sizeof(float));
    EXPECT_EQ(kept, 7.0F);

    // Odd sizes are accepted: the device store is padded to whole rows.
    ASSERT_TRUE(shader->setPixelShaderConstant(64, std::vector<Vector3>{Vector3(1, 2, 3)}));
    // 64 bytes plus the 12 bytes of one Vector3.
    EXPECT_EQ(shader->getPixelShaderData().size(), 76U);
    EXPECT_EQ(shader->getVertexShaderConstantId("modelViewProj"), 0U);
}

TEST_F(ResourcesGLTest, BrokenProgramsAreRefused)
{
    const char* broken = "#version 330 core\nvoid main() { this is not glsl }\n";
    // The same broken text serves as both stages, so the program fails whichever stage is compiled
    // first.
    const auto shader = renderer().loadShaderFromMemory(
        reinterpret_cast<const uint8_t*>(broken), static_cast<uint32_t>(std::strlen(broken)),
        reinterpret_cast<const uint8_t*>(broken), static_cast<uint32_t>(std::strlen(broken)), 11);
    EXPECT_FALSE(shader);
    // Files that don't exist are refused as well.
    EXPECT_FALSE(renderer().loadShaderFromFiles("missing.ps", "missing.vs", 11));
}

TEST_F(ResourcesGLTest, RenderTargetsTakeTheDrawsUntilUnbound)
{
    // The target's colour texture is 64 by 32.
    auto target = renderer().createRenderTarget(Size2(64, 32), false);
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->getTexture());
    renderer().setClearColor(Color(0, 255, 0, 255));
    // The clear made between binding and unbinding lands in the target.
    ASSERT_TRUE(renderer().bindRenderTarget(target));
    renderer().clear();
    ASSERT_TRUE(renderer().bindRenderTarget(nullptr));

    const auto texture = std::dynamic_pointer_cast<TextureGL>(target->getTexture());
    // The whole level is read, as glGetTexImage requires, though only the first texel is compared.
    const auto pixels = levelPixels(*texture, 0, 64 * 32);
    EXPECT_TRUE(near(Color(pixels[0], pixels[1], pixels[2], pixels[3]), Color(0, 255, 0, 255), 0));
    // The back buffer was not touched.
    EXPECT_FALSE(near(pixel(10, 10), Color(0, 255, 0, 255), 0));
}
