#include "support/GLFixture.h"

#include "tessel/core/NativeFiles.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/math/MathConstants.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"
#include "tessel/video/gl/RendererGL.h"

#include <app/GhostShader.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

using namespace tessel;
using namespace tessel::video;
using testing_support::near;

namespace
{
const Color RED = testing_support::PROBE_RED;
const Color GREEN = testing_support::PROBE_GREEN;
const Color BLUE = testing_support::PROBE_BLUE;
const Color WHITE = testing_support::PROBE_WHITE;
const Color CLEAR = testing_support::PROBE_CLEAR;
using testing_support::quadrantPixels;

class RendererGLTest : public testing_support::GLFixture
{
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        renderer().setClearColor(CLEAR);
        renderer().clear();
        texture =
            renderer().loadTextureFromFile(writePng("quadrants.png", 8, 8, quadrantPixels()), false, true);
        ASSERT_TRUE(texture);
        shader = cachedShader(PROGRAM_TEXTURE);
        ASSERT_TRUE(shader);
    }

    // The 8 x 8 picture magnified to 160 x 160 pixels around window point (cx, cy), y up.
    Matrix4 placed(float cx, float cy, float angle = 0.0F) const
    {
        return Matrix4::createTranslation(cx, cy, 0.0F) *
               Matrix4::createRotation(Vector3(0.0F, 0.0F, 1.0F), angle);
    }

    // Quadrant probes 40 pixels off the centre (cx, 600 - cy in window rows).
    void expectQuadrants(int cx, int cy, const Color& topLeft, const Color& topRight, const Color& bottomLeft,
                         const Color& bottomRight)
    {
        const int row = 600 - cy;
        EXPECT_TRUE(near(pixel(cx - 40, row - 40), topLeft)) << "top left";
        EXPECT_TRUE(near(pixel(cx + 40, row - 40), topRight)) << "top right";
        EXPECT_TRUE(near(pixel(cx - 40, row + 40), bottomLeft)) << "bottom left";
        EXPECT_TRUE(near(pixel(cx + 40, row + 40), bottomRight)) << "bottom right";
    }

    std::shared_ptr<Texture> texture;
    std::shared_ptr<Shader> shader;
};
} // namespace

TEST_F(RendererGLTest, ClearsToTheClearColour)
{
    EXPECT_TRUE(near(pixel(0, 0), CLEAR, 0));
    EXPECT_TRUE(near(pixel(799, 599), CLEAR, 0));
}

TEST_F(RendererGLTest, ATexturedQuadLandsWhereItsTransformSaysTopRowUp)
{
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, WHITE), shader, texture, placed(200.0F, 300.0F)));
    expectQuadrants(200, 300, RED, GREEN, BLUE, WHITE);
    // Just outside the quad the clear colour remains.
    EXPECT_TRUE(near(pixel(200 - 85, 300), CLEAR, 0));
    EXPECT_TRUE(near(pixel(200 + 85, 300), CLEAR, 0));
    EXPECT_EQ(renderer().getDrawCallCount(), 1U);
}

TEST_F(RendererGLTest, TintFlipAndRotation)
{
    // Tint: the texel times the vertex colour.
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, Color(255, 128, 0)), shader, texture, placed(120.0F, 480.0F)));
    expectQuadrants(120, 480, RED, Color(0, 128, 0), Color(0, 0, 0), Color(255, 128, 0));

    // Flipped on x: left and right swap.
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, WHITE, true, false), shader, texture, placed(400.0F, 480.0F)));
    expectQuadrants(400, 480, GREEN, RED, WHITE, BLUE);

    // Flipped on y: top and bottom swap.
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, WHITE, false, true), shader, texture, placed(680.0F, 480.0F)));
    expectQuadrants(680, 480, BLUE, WHITE, RED, GREEN);

    // A quarter turn anticlockwise (y up): the top-left quadrant moves to the bottom left.
    ASSERT_TRUE(draw(quad(160.0F, 160.0F, WHITE), shader, texture, placed(400.0F, 150.0F, PI * 0.5F)));
    expectQuadrants(400, 150, GREEN, WHITE, RED, BLUE);
}

TEST_F(RendererGLTest, OpacityBlendsOverTheClearColour)
{
    renderer().setClearColor(Color(0, 0, 255, 255));
    renderer().clear();
    // Vertex alpha 128 on white texels: colour = src * a + dst * (1 - a); alpha written = src alpha.
    ASSERT_TRUE(
        draw(quad(160.0F, 160.0F, Color(255, 255, 255, 128)), shader, texture, placed(400.0F, 300.0F)));
    const int row = 300;
    EXPECT_TRUE(near(pixel(440, row + 40), Color(128, 128, 255, 128))); // white texel
    EXPECT_TRUE(near(pixel(360, row - 40), Color(128, 0, 127, 128)));   // red texel

    // A texel's own alpha blends the same way.
    const std::vector<uint8_t> halfWhite = {255, 255, 255, 64};
    const auto translucent =
        renderer().loadTextureFromData(halfWhite.data(), Size2(1.0F, 1.0F), false, false);
    ASSERT_TRUE(translucent);
    ASSERT_TRUE(draw(quad(50.0F, 50.0F, WHITE), shader, translucent, placed(100.0F, 100.0F)));
    EXPECT_TRUE(near(pixel(100, 500), Color(64, 64, 255, 64)));
}

// Overdraw counts every fragment drawn, seen or not, per screen pixel, over the frames counted:
// nothing before counting starts, and a frame still being drawn waits for its present.
TEST_F(RendererGLTest, OverdrawCountsTheFragmentsOfPresentedFrames)
{
    EXPECT_EQ(renderer().getOverdraw(), 0.0) << "nothing counted yet";
    renderer().setFragmentCounting(true);
    const auto screen = quad(800.0F, 600.0F, WHITE);
    const auto quarter = quad(400.0F, 300.0F, WHITE);
    for (int frame = 0; frame < 2; ++frame)
    {
        renderer().clear();
        ASSERT_TRUE(draw(screen, shader, texture, placed(400.0F, 300.0F)));
        ASSERT_TRUE(draw(quarter, shader, texture, placed(200.0F, 150.0F)));
        if (frame == 0)
        {
            ASSERT_TRUE(draw(quarter, shader, texture, placed(600.0F, 450.0F))); // 1.5 the first frame
        }
        renderer().present();
    }
    renderer().clear();
    ASSERT_TRUE(draw(screen, shader, texture, placed(400.0F, 300.0F))); // not presented: not counted
    EXPECT_DOUBLE_EQ(renderer().getOverdraw(), (1.5 + 1.25) / 2.0);
}

TEST_F(RendererGLTest, TheColourProgramDrawsVertexColours)
{
    const auto colour = cachedShader(PROGRAM_COLOR);
    ASSERT_TRUE(colour);
    const VertexPC vertices[] = {{{-10.0F, 10.0F, 0.0F}, GREEN},
                                 {{10.0F, 10.0F, 0.0F}, GREEN},
                                 {{-10.0F, -10.0F, 0.0F}, GREEN},
                                 {{10.0F, -10.0F, 0.0F}, GREEN}};
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    const auto mesh = renderer().createMeshBuffer(indices, 2, 6, false, vertices, sizeof(VertexPC), 4, false,
                                                  VertexPC::ATTRIBUTES);
    ASSERT_TRUE(mesh);
    // The wrong program for these vertices is refused without a draw.
    EXPECT_FALSE(draw(mesh, shader, nullptr, placed(50.0F, 50.0F)));
    EXPECT_EQ(renderer().getDrawCallCount(), 0U);
    ASSERT_TRUE(draw(mesh, colour, nullptr, placed(50.0F, 50.0F)));
    EXPECT_TRUE(near(pixel(50, 550), GREEN, 0));
}

TEST_F(RendererGLTest, TheGhostProgramTurnsOpaqueRedIntoLiftedGrey)
{
    ASSERT_TRUE(Grimvale::registerGhostShader());
    const auto ghost = cachedShader(PROGRAM_GHOST);
    ASSERT_TRUE(ghost);
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const auto redTexture = renderer().loadTextureFromData(red.data(), Size2(1.0F, 1.0F), false, true);
    ASSERT_TRUE(draw(quad(40.0F, 40.0F, WHITE), ghost, redTexture, placed(400.0F, 300.0F)));
    // (1 + 0 + 0) / 3 + 1 * 0.5 = 0.8333 -> 212.5
    const Color grey = pixel(400, 300);
    for (const uint8_t channel : {grey.r, grey.g, grey.b})
    {
        EXPECT_GE(channel, 212);
        EXPECT_LE(channel, 213);
    }
    EXPECT_EQ(grey.a, 255);

    // A fully transparent texel keeps alpha 0: the colour underneath shows unchanged, and the
    // blend writes the source's alpha.
    const std::vector<uint8_t> clearTexel = {0, 0, 0, 0};
    const auto transparent =
        renderer().loadTextureFromData(clearTexel.data(), Size2(1.0F, 1.0F), false, true);
    ASSERT_TRUE(draw(quad(40.0F, 40.0F, WHITE), ghost, transparent, placed(600.0F, 300.0F)));
    EXPECT_TRUE(near(pixel(600, 300), Color(CLEAR.r, CLEAR.g, CLEAR.b, 0), 0));
}

TEST_F(RendererGLTest, ScreenshotsAreTopRowFirst)
{
    // Red fills the window's top 100 rows only.
    const std::vector<uint8_t> white = {255, 255, 255, 255};
    const auto whiteTexture = renderer().loadTextureFromData(white.data(), Size2(1.0F, 1.0F), false, false);
    ASSERT_TRUE(draw(quad(800.0F, 100.0F, RED), shader, whiteTexture, placed(400.0F, 550.0F)));

    // Written over an older file, through a temporary that does not stay behind.
    const std::string folder = ::testing::TempDir() + "screenshot_orientation";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/shot.png";
    std::ofstream(path) << "an older, torn screenshot";
    temporaryFiles.push_back(path);
    ASSERT_TRUE(renderer().saveScreenshot(path));
    EXPECT_EQ(tessel::native::listFolder(folder), std::vector<std::string>{"shot.png"});
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    const auto at = [&](int x, int y)
    {
        const stbi_uc* p = pixels + (y * width + x) * 4;
        return Color(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(near(at(400, 10), RED, 0));
    EXPECT_TRUE(near(at(400, 590), CLEAR, 0));
    stbi_image_free(pixels);

    EXPECT_FALSE(renderer().saveScreenshot("/nonexistent-folder/shot.png"));
}

TEST_F(RendererGLTest, BindersSkipWhatIsAlreadyBoundAndTheDrawValidates)
{
    EXPECT_TRUE(renderer().bindShader(nullptr));
    const auto mesh = quad(10.0F, 10.0F, WHITE);
    EXPECT_FALSE(renderer().drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST)) << "no program";
    ASSERT_TRUE(renderer().bindShader(shader));
    EXPECT_TRUE(renderer().bindShader(shader));
    EXPECT_FALSE(renderer().drawMesh(mesh, 7, DrawMode::TRIANGLE_LIST)) << "more indices than held";
    EXPECT_FALSE(renderer().drawMesh(mesh, 0, static_cast<DrawMode>(9))) << "no such primitive";
    EXPECT_EQ(renderer().getDrawCallCount(), 0U);
    EXPECT_TRUE(renderer().drawMesh(mesh, 3, DrawMode::TRIANGLE_LIST));
    EXPECT_EQ(renderer().getDrawCallCount(), 1U);
    EXPECT_FALSE(renderer().bindTexture(texture, 2));
    EXPECT_TRUE(renderer().bindTexture(texture, 1));
    EXPECT_EQ(renderer().getActiveTexture(1), texture);
    EXPECT_FALSE(renderer().getSupportedResolutions().empty());
    EXPECT_EQ(renderer().getDriver(), DRIVER_OPENGL);
}

TEST_F(RendererGLTest, ADrawWithAProgramOfAnotherRendererSaysWhyAndStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts afresh, with a context of its own
    const auto mesh = quad(10.0F, 10.0F, WHITE);
    // A program of the drawing-free renderer: the right vertex format, nothing on the device.
    const auto foreign = std::make_shared<Shader>();
    ASSERT_TRUE(foreign->initFromMemory(nullptr, 0, nullptr, 0, VertexPCT::ATTRIBUTES));
    theEngine().getCache()->setShader("foreign", foreign);
    renderer().bindShader(foreign);
    EXPECT_DEATH(renderer().drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST),
                 "A draw with the program \"foreign\", which this renderer did not make");
}

namespace
{
// Which contexts draw on the CPU, by the names drivers give (present waits for its own frame there).
TEST(RendererGLNamesTest, SoftwareRasterisersAreKnownByName)
{
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"GDI Generic", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(tessel::video::RendererGL::isSoftwareRenderer(name), software) << name;
}
} // namespace
