// The Direct3D 11 renderer draws what the OpenGL one draws: the same probes, read back through
// screenshots of the swap chain's back buffer (under Wine: wined3d on the X server's OpenGL).
#include "support/BackEndChecks.h"
#include "support/HeadlessSettings.h"
#include "support/ProbePicture.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"
#include "tessel/video/d3d11/MeshBufferD3D11.h"
#include "tessel/video/d3d11/RendererD3D11.h"
#include "tessel/video/d3d11/TextureD3D11.h"

#include <app/GhostShader.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>

using namespace tessel;
using namespace tessel::video;

namespace
{
// Colours of the shared probe picture; the checks below read them back at known pixels of the 800
// by 600 back buffer.
const Color RED = testing_support::PROBE_RED;
const Color GREEN = testing_support::PROBE_GREEN;
const Color BLUE = testing_support::PROBE_BLUE;
const Color WHITE = testing_support::PROBE_WHITE;
const Color CLEAR = testing_support::PROBE_CLEAR;
using testing_support::near;
using testing_support::quadrantPixels;

// Each test starts from a freshly initialised engine with a Direct3D 11 renderer, a cleared back
// buffer, the 8 by 8 quadrant probe texture and the texture program. TearDown ends the engine and
// deletes the screenshot file.
class RendererD3D11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings settings = testing_support::headlessSettings();
        ASSERT_TRUE(theEngine().init(settings)) << "no Direct3D 11 device";
        // Fails unless the engine's renderer really is RendererD3D11, so these checks never run
        // against another back end.
        ASSERT_NE(dynamic_cast<RendererD3D11*>(theEngine().getRenderer().get()), nullptr);
        renderer().setClearColor(CLEAR);
        renderer().clear();
        const auto pixels = quadrantPixels();
        // The last argument asks for mip levels, as the transparency test shows by varying it.
        texture = renderer().loadTextureFromData(pixels.data(), Size2(8.0F, 8.0F), false, true);
        ASSERT_TRUE(texture);
        shader = theEngine().getCache()->getShader(PROGRAM_TEXTURE);
        ASSERT_TRUE(shader);
    }
    void TearDown() override
    {
        theEngine().end();
        std::remove(screenshot.c_str());
    }

    Renderer& renderer() { return *theEngine().getRenderer(); }

    // Both helpers hand off to the shared probe code, so this back end draws the same quads at the
    // same window positions as the others do.
    std::shared_ptr<MeshBuffer> quad(float width, float height, const Color& color)
    {
        return testing_support::probeQuad(renderer(), width, height, color);
    }

    bool draw(const std::shared_ptr<MeshBuffer>& mesh, const std::shared_ptr<Shader>& program,
              const std::shared_ptr<Texture>& picture, float cx, float cy)
    {
        return testing_support::drawProbe(renderer(), mesh, program, picture, cx, cy);
    }

    // Reads the back buffer back through a screenshot, top row first.
    void capture()
    {
        // saveScreenshot writes the back buffer to a PNG. stbi_load then decodes it forced to four
        // channels, so pixels always hold RGBA rows top first, width * height * 4 bytes.
        ASSERT_TRUE(renderer().saveScreenshot(screenshot));
        int channels = 0;
        stbi_uc* loaded = stbi_load(screenshot.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(loaded, nullptr);
        pixels.assign(loaded, loaded + width * height * 4);
        stbi_image_free(loaded);
    }
    Color pixel(int x, int y) const
    {
        // Indexing is row-major from the top. Pixel (x, y) starts at byte (y * width + x) * 4; for
        // example, (160, 260) in an 800-wide image starts at byte 832640.
        const uint8_t* p = &pixels[static_cast<std::size_t>(y * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::shared_ptr<Texture> texture;
    std::shared_ptr<Shader> shader;
    std::string screenshot = ::testing::TempDir() + "d3d11_screenshot.png";
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// The resource checks every back end shares, run on Direct3D 11.
class SharedResourceChecksD3D11 : public RendererD3D11Test,
                                  public testing_support::BackEndProbe,
                                  public ::testing::WithParamInterface<testing_support::BackEndCheck>
{
protected:
    Renderer& backEnd() override { return renderer(); }
    // Each hook reads what the device itself holds (mip levels, the allocated texture width,
    // buffer capacities), so the shared checks compare requests against the actual Direct3D
    // resources.
    uint32_t mipLevelsOf(const Texture& picture) override
    {
        return dynamic_cast<const TextureD3D11&>(picture).getMipLevels();
    }
    uint32_t deviceWidthOf(const Texture& picture) override
    {
        D3D11_TEXTURE2D_DESC description{};
        // GetDesc fills in the description of the underlying Direct3D texture, and its Width is
        // what the device allocated.
        dynamic_cast<const TextureD3D11&>(picture).getTexture()->GetDesc(&description);
        return description.Width;
    }
    uint32_t vertexCapacityOf(const MeshBuffer& mesh) override
    {
        return dynamic_cast<const MeshBufferD3D11&>(mesh).getVertexBufferSize();
    }
    uint32_t indexCapacityOf(const MeshBuffer& mesh) override
    {
        return dynamic_cast<const MeshBufferD3D11&>(mesh).getIndexBufferSize();
    }
    Color backBufferPixel(int x, int y) override
    {
        // Every pixel query takes a fresh screenshot, so it sees the back buffer as it is at the
        // moment of asking, at the cost of one file write per query.
        capture();
        return pixel(x, y);
    }
};
} // namespace

// One test runs per entry of backEndChecks(), named by backEndCheckName; run receives this fixture
// as its probe.
TEST_P(SharedResourceChecksD3D11, Pass)
{
    GetParam().run(*this);
}
INSTANTIATE_TEST_SUITE_P(Direct3D11, SharedResourceChecksD3D11,
                         ::testing::ValuesIn(testing_support::backEndChecks()),
                         testing_support::backEndCheckName);

TEST_F(RendererD3D11Test, ATexturedQuadLandsWhereItsTransformSaysTopRowUp)
{
    // A 160-pixel quad centred at (200, 300) spans x 120 to 280 and rows 220 to 380. Sampling 40
    // pixels from the centre in each direction hits the four quadrants, with red at the top left.
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, WHITE), shader, texture, 200.0F, 300.0F));
    capture();
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    EXPECT_TRUE(near(pixel(0, 0), CLEAR, 0));
    EXPECT_TRUE(near(pixel(160, 260), RED)) << "top left";
    EXPECT_TRUE(near(pixel(240, 260), GREEN)) << "top right";
    EXPECT_TRUE(near(pixel(160, 340), BLUE)) << "bottom left";
    EXPECT_TRUE(near(pixel(240, 340), WHITE)) << "bottom right";
    // x = 115 lies 5 pixels left of the quad's edge at 120, and tolerance 0 demands the exact
    // clear colour.
    EXPECT_TRUE(near(pixel(200 - 85, 300), CLEAR, 0));
    EXPECT_EQ(renderer().getDrawCallCount(), 1U);
}

TEST_F(RendererD3D11Test, TintAndOpacityBlendOverTheClearColour)
{
    // Centred at (120, 480) from the bottom, the tinted quad covers rows 40 to 200 from the top.
    // So (160, 160) falls in its lower right, white quadrant and (160, 80) in its upper right,
    // green one, each multiplied by (255, 128, 0).
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, Color(255, 128, 0)), shader, texture, 120.0F, 480.0F));
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, Color(255, 255, 255, 128)), shader, texture, 400.0F, 300.0F));
    capture();
    EXPECT_TRUE(near(pixel(160, 160), Color(255, 128, 0))); // white texel tinted
    EXPECT_TRUE(near(pixel(160, 80), Color(0, 128, 0)));    // green texel tinted
    // Colour = src * a + dst * (1 - a); screenshots are opaque like the window.
    EXPECT_TRUE(near(pixel(440, 340), Color(137, 147, 157, 255)));
}

TEST_F(RendererD3D11Test, TheColourAndGhostProgramsDrawLikeTheirTwins)
{
    const auto colour = theEngine().getCache()->getShader(PROGRAM_COLOR);
    ASSERT_TRUE(colour);
    const VertexPC vertices[] = {{{-10.0F, 10.0F, 0.0F}, GREEN},
                                 {{10.0F, 10.0F, 0.0F}, GREEN},
                                 {{-10.0F, -10.0F, 0.0F}, GREEN},
                                 {{10.0F, -10.0F, 0.0F}, GREEN}};
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    const auto mesh = renderer().createMeshBuffer(indices, 2, 6, false, vertices, sizeof(VertexPC), 4, false,
                                                  VertexPC::ATTRIBUTES);
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(draw(mesh, shader, nullptr, 50.0F, 50.0F)); // the wrong program for these vertices
    ASSERT_TRUE(draw(mesh, colour, nullptr, 50.0F, 50.0F));

    // Registering the ghost program puts PROGRAM_GHOST into the cache for the lookup below.
    ASSERT_TRUE(Grimvale::registerGhostShader());
    const auto ghost = theEngine().getCache()->getShader(PROGRAM_GHOST);
    ASSERT_TRUE(ghost);
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const auto redTexture = renderer().loadTextureFromData(red.data(), Size2(1.0F, 1.0F), false, true);
    ASSERT_TRUE(draw(quad(40.0F, 40.0F, WHITE), ghost, redTexture, 400.0F, 300.0F));
    capture();
    // The green colour quad centred at (50, 50) from the bottom lands on screenshot row 550, and
    // tolerance 0 demands its exact colour.
    EXPECT_TRUE(near(pixel(50, 550), GREEN, 0));
    // (1 + 0 + 0) / 3 + 1 * 0.5 = 0.8333 -> 212.5
    EXPECT_TRUE(near(pixel(400, 300), Color(212, 212, 212, 255), 1));
}

// Font pages are white where they are empty, with zero alpha: those texels must stay invisible
// at every scale, with and without mip levels.
TEST_F(RendererD3D11Test, TransparentTexelsStayInvisibleAtEveryScale)
{
    // In each row of 8, the left half is white with zero alpha, as an empty font page texel is,
    // and the right half is opaque red.
    std::vector<uint8_t> halves;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            halves.insert(halves.end(),
                          {255, x < 4 ? uint8_t(255) : uint8_t(0), x < 4 ? uint8_t(255) : uint8_t(0),
                           x < 4 ? uint8_t(0) : uint8_t(255)});
    // Runs once with a single level and once with mip levels. Either way, left of the quad's
    // centre must show only the clear colour and right of it red.
    for (bool mipmaps : {false, true})
    {
        SCOPED_TRACE(mipmaps ? "with mip levels" : "one level");
        // Clearing between passes keeps the first pass's quads from showing in the second pass's
        // capture.
        renderer().clear();
        const auto picture = renderer().loadTextureFromData(halves.data(), Size2(8.0F, 8.0F), false, mipmaps);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(draw(quad(160.0F, 160.0F, WHITE), shader, picture, 200.0F, 300.0F));
        ASSERT_TRUE(draw(quad(160.0F, 160.0F, Color(255, 255, 255, 255)), shader, picture, 600.0F, 300.0F));
        capture();
        EXPECT_TRUE(near(pixel(150, 300), CLEAR));
        EXPECT_TRUE(near(pixel(250, 300), RED));
    }
}
