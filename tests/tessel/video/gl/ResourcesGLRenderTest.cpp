/*
 * Tests how OpenGL handles resources: texture mip chains, shader constant blocks, programs that
 * fail to compile, and render targets. The base fixture reads texture levels straight from the
 * device. Around each query it saves the 2D texture binding and puts it back afterwards, so the
 * renderer's view of what is bound stays true. A second fixture passes these device readers to a
 * set of back-end checks. It is parameterised over every check those checks provide, so the shared
 * checks run on OpenGL. Each test makes its textures through the renderer and then inspects the
 * device state directly.
 */
#include "support/BackEndChecks.h"
#include "support/GLFixture.h"

#include "tessel/video/ProgramNames.h"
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

    // Asks the device for the width and height of each level the texture reports through
    // getMipLevels. The old binding is restored because the renderer's binders skip what they
    // believe is already bound, so a binding changed behind their back would send later draws to
    // the wrong texture.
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

    // Reads one level back as RGBA bytes. glGetTexImage writes the whole level, so count must be
    // that level's texel count; the buffer holds count * 4 bytes.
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

    // Fills width * height texels with one colour and loads them. The result is null if loading
    // fails or if the texture is not a TextureGL.
    std::shared_ptr<TextureGL> flatTexture(int width, int height, const Color& color, bool mipmaps)
    {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        return std::dynamic_pointer_cast<TextureGL>(renderer().loadTextureFromData(
            pixels.data(), Size2(static_cast<float>(width), static_cast<float>(height)), false, mipmaps));
    }
};

// The resource checks every back end shares, run on OpenGL.
class SharedResourceChecksGL : public ResourcesGLTest,
                               public testing_support::BackEndProbe,
                               public ::testing::WithParamInterface<testing_support::BackEndCheck>
{
protected:
    Renderer& backEnd() override { return renderer(); }
    // These probe overrides cast to the OpenGL classes, so the checks must only hand them objects
    // this renderer made; a dynamic_cast on a reference throws otherwise.
    uint32_t mipLevelsOf(const Texture& texture) override
    {
        return dynamic_cast<const TextureGL&>(texture).getMipLevels();
    }
    uint32_t deviceWidthOf(const Texture& texture) override
    {
        // Takes the width of level 0 as the device stores it, rather than the size the texture
        // records for itself.
        return static_cast<uint32_t>(levelsOf(dynamic_cast<const TextureGL&>(texture)).at(0).width);
    }
    uint32_t vertexCapacityOf(const MeshBuffer& mesh) override
    {
        return dynamic_cast<const MeshBufferGL&>(mesh).getVertexBufferSize();
    }
    uint32_t indexCapacityOf(const MeshBuffer& mesh) override
    {
        return dynamic_cast<const MeshBufferGL&>(mesh).getIndexBufferSize();
    }
    Color backBufferPixel(int x, int y) override { return pixel(x, y); }
};
} // namespace

// Each parameter is one shared check, which runs with this fixture as its probe.
TEST_P(SharedResourceChecksGL, Pass)
{
    GetParam().run(*this);
}
// backEndCheckName gives each instantiated check its test name.
INSTANTIATE_TEST_SUITE_P(OpenGL, SharedResourceChecksGL,
                         ::testing::ValuesIn(testing_support::backEndChecks()),
                         testing_support::backEndCheckName);

// Each level halves its parent, rounding down and never going below 1. For example 5 x 3 gives 2 x
// 1 and then 1 x 1, which is three levels, and 1 x 4 gives 1 x 2 and then 1 x 1.
TEST_F(ResourcesGLTest, MipChainsHalveDownToOnePixel)
{
    struct ChainCase
    {
        int width;
        int height;
        std::vector<Level> levels;
    };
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
        // The tolerance of 1 allows for rounding as the levels are averaged down.
        EXPECT_TRUE(near(Color(last[0], last[1], last[2], last[3]), Color(200, 100, 50, 255), 1));
    }
    // Without mipmaps, only the base level exists.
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
    // Level 1 of a 2 x 1 texture is its single 1 x 1 texel. Alpha averages (255 + 0) / 2 to about
    // 128, while the colour comes from the opaque red alone; a plain average would give (128, 128,
    // 0).
    const auto last = levelPixels(*texture, 1, 1);
    EXPECT_TRUE(near(Color(last[0], last[1], last[2], last[3]), Color(255, 0, 0, 128), 2));
}

TEST_F(ResourcesGLTest, ConstantBlocksGrowAndKeepTheirBytes)
{
    auto shader = std::dynamic_pointer_cast<ShaderGL>(cachedShader(PROGRAM_TEXTURE));
    ASSERT_TRUE(shader);
    // 64 bytes is one Matrix4 of 16 floats, the block's starting size.
    EXPECT_EQ(shader->getVertexShaderData().size(), 64U);
    Matrix4 first = Matrix4::IDENTITY;
    // Element 12 is read back at byte offset 12 * sizeof(float), which shows that the first matrix
    // survived the block growing.
    first.m[12] = 7.0F;
    ASSERT_TRUE(shader->setVertexShaderConstant(0, std::vector<Matrix4>{first}));
    // A write at offset 64 extends the block to 128 bytes.
    ASSERT_TRUE(shader->setVertexShaderConstant(64, std::vector<Matrix4>{Matrix4::IDENTITY}));
    const auto& data = shader->getVertexShaderData();
    ASSERT_EQ(data.size(), 128U);
    float kept = 0.0F;
    std::memcpy(&kept, data.data() + 12 * sizeof(float), sizeof(float));
    EXPECT_EQ(kept, 7.0F);

    // Odd sizes are accepted: the device store is padded to whole rows.
    ASSERT_TRUE(shader->setPixelShaderConstant(64, std::vector<Vector3>{Vector3(1, 2, 3)}));
    // 64 bytes plus a Vector3 of 12 bytes gives 76.
    EXPECT_EQ(shader->getPixelShaderData().size(), 76U);
    EXPECT_EQ(shader->getVertexShaderConstantId("modelViewProj"), 0U);
}

TEST_F(ResourcesGLTest, BrokenProgramsAreRefused)
{
    const char* broken = "#version 330 core\nvoid main() { this is not glsl }\n";
    // The same broken source is given for both stages, so compilation fails whichever stage is
    // compiled first.
    const auto shader = renderer().loadShaderFromMemory(
        reinterpret_cast<const uint8_t*>(broken), static_cast<uint32_t>(std::strlen(broken)),
        reinterpret_cast<const uint8_t*>(broken), static_cast<uint32_t>(std::strlen(broken)), 11);
    EXPECT_FALSE(shader);
    // Files that cannot be read are refused as well, again giving a null shader.
    EXPECT_FALSE(renderer().loadShaderFromFiles("missing.ps", "missing.vs", 11));
}

TEST_F(ResourcesGLTest, RenderTargetsTakeTheDrawsUntilUnbound)
{
    auto target = renderer().createRenderTarget(Size2(64, 32), false);
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->getTexture());
    renderer().setClearColor(Color(0, 255, 0, 255));
    // While the target is bound, clear fills the target; binding nullptr returns drawing to the
    // back buffer.
    ASSERT_TRUE(renderer().bindRenderTarget(target));
    renderer().clear();
    ASSERT_TRUE(renderer().bindRenderTarget(nullptr));

    const auto texture = std::dynamic_pointer_cast<TextureGL>(target->getTexture());
    // Reads all 64 * 32 texels of level 0, though only the first is checked.
    const auto pixels = levelPixels(*texture, 0, 64 * 32);
    EXPECT_TRUE(near(Color(pixels[0], pixels[1], pixels[2], pixels[3]), Color(0, 255, 0, 255), 0));
    // The back buffer was not touched.
    EXPECT_FALSE(near(pixel(10, 10), Color(0, 255, 0, 255), 0));
}
