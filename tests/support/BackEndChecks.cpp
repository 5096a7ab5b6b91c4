/*
 * Holds the resource checks that every graphics back end runs the same way. Each check is a plain
 * function that gets a BackEndProbe, which exposes the renderer under test and reads device state:
 * mip levels, device widths, buffer capacities and back buffer pixels. probeQuad and drawProbe let
 * the binding checks draw a 40-pixel quad at two window points with the engine's texture program
 * and compare the pixels under them. backEndChecks returns the table, and PrintTo and
 * backEndCheckName name each parameter by its check.
 */
#include "support/BackEndChecks.h"

#include "support/ProbePicture.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/math/Matrix4.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"

using namespace tessel;
using namespace tessel::video;

namespace testing_support
{
namespace
{
std::vector<uint8_t> flatPixels(uint32_t width, uint32_t height, const Color& color)
{
    // Tightly packed RGBA, four bytes per pixel; width is widened to size_t before the multiply.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    return pixels;
}

// The pixel under window point (x, y), y up.
Color pixelUnder(BackEndProbe& probe, float x, float y)
{
    const Size2& size = probe.backEnd().getSize();
    // Turns y-up window coordinates into the probe's top-left origin; with a height of 600, y 300
    // reads row 300 and y 100 reads row 500.
    return probe.backBufferPixel(static_cast<int>(x), static_cast<int>(size.height - y));
}

void mipChainsHalveDownToOnePixel(BackEndProbe& probe)
{
    const struct
    {
        uint32_t width, height;
        bool mipmaps;
        uint32_t levels;
    } cases[] = {{5, 3, true, 3}, {1, 4, true, 3}, {1, 1, true, 1}, {8, 8, true, 4}, {5, 3, false, 1}};
    for (const auto& c : cases)
    {
        const auto pixels = flatPixels(c.width, c.height, Color(200, 100, 50, 255));
        const auto texture = probe.backEnd().loadTextureFromData(
            pixels.data(), Size2(static_cast<float>(c.width), static_cast<float>(c.height)), false,
            c.mipmaps);
        ASSERT_TRUE(texture) << c.width << "x" << c.height;
        EXPECT_EQ(probe.mipLevelsOf(*texture), c.levels)
            << c.width << "x" << c.height << (c.mipmaps ? " with mip levels" : " without");
    }
}

void uploadsFollowTheDynamicFlag(BackEndProbe& probe)
{
    Renderer& renderer = probe.backEnd();
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    auto fixed = renderer.createTexture(Size2(2, 2), false, false);
    ASSERT_TRUE(fixed);
    // A 4x4 upload into a fixed 2x2 texture must fail, yet getSize reports 4x4 while the device
    // texture stays 2 wide.
    EXPECT_FALSE(fixed->upload(pixels.data(), Size2(4, 4)));
    EXPECT_EQ(fixed->getSize(), Size2(4, 4)) << "the size is recorded all the same";
    EXPECT_EQ(probe.deviceWidthOf(*fixed), 2U);

    auto dynamic = renderer.createTexture(Size2(2, 2), true, true);
    ASSERT_TRUE(dynamic);
    EXPECT_TRUE(dynamic->upload(pixels.data(), Size2(2, 2)));
    EXPECT_EQ(probe.deviceWidthOf(*dynamic), 2U);
    EXPECT_TRUE(dynamic->upload(pixels.data(), Size2(4, 4))) << "a new size makes the device texture anew";
    EXPECT_EQ(probe.deviceWidthOf(*dynamic), 4U);
    // Three levels after the 4x4 upload: 4, 2 and 1.
    EXPECT_EQ(probe.mipLevelsOf(*dynamic), 3U);

    EXPECT_FALSE(renderer.createTexture(Size2(0, 3), false, false)) << "an empty texture is refused";
    EXPECT_FALSE(renderer.loadTextureFromFile("no-such-picture.png", false, true));
}

void dynamicBuffersKeepTheirCapacityAndGrowToExactSize(BackEndProbe& probe)
{
    Renderer& renderer = probe.backEnd();
    const VertexPCT vertices[8] = {};
    const uint16_t indices[12] = {};
    // Two-byte indices, six of them, and four vertices, with both flags set; the vertex store
    // starts at exactly four vertices.
    auto mesh = renderer.createMeshBuffer(indices, 2, 6, true, vertices, sizeof(VertexPCT), 4, true,
                                          VertexPCT::ATTRIBUTES);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(probe.vertexCapacityOf(*mesh), 4 * sizeof(VertexPCT));

    EXPECT_TRUE(mesh->uploadVertices(vertices, 2));
    EXPECT_EQ(mesh->getVertexCount(), 2U);
    EXPECT_EQ(probe.vertexCapacityOf(*mesh), 4 * sizeof(VertexPCT)) << "a smaller upload keeps the store";
    EXPECT_TRUE(mesh->uploadVertices(vertices, 8));
    // Growing to 8 vertices sizes the store to exactly 8, with no extra room.
    EXPECT_EQ(probe.vertexCapacityOf(*mesh), 8 * sizeof(VertexPCT));
    EXPECT_TRUE(mesh->uploadIndices(indices, 12));
    // 12 indices of two bytes each give 24 bytes.
    EXPECT_EQ(probe.indexCapacityOf(*mesh), 24U);

    auto fixed = renderer.createMeshBuffer(indices, 2, 6, false, vertices, sizeof(VertexPCT), 4, false,
                                           VertexPCT::ATTRIBUTES);
    ASSERT_TRUE(fixed);
    // The static buffer refuses the larger upload but still records 8 as its vertex count, while
    // its store keeps room for 4.
    EXPECT_FALSE(fixed->uploadVertices(vertices, 8));
    EXPECT_EQ(fixed->getVertexCount(), 8U);
    EXPECT_EQ(probe.vertexCapacityOf(*fixed), 4 * sizeof(VertexPCT)) << "a static buffer never grows";
}

void malformedMeshBuffersAreRefusedAndNamed(BackEndProbe& probe)
{
    Renderer& renderer = probe.backEnd();
    const VertexPCT vertices[4] = {};
    const uint16_t indices[6] = {};
    const struct
    {
        const char* what;
        uint32_t indexSize, vertexSize, attributes;
        const char* message;
    } cases[] = {
        {"index size 3", 3, sizeof(VertexPCT), VertexPCT::ATTRIBUTES, "Invalid index size"},
        {"24-byte vertices for a 16-byte set", 2, 24, VertexPC::ATTRIBUTES, "Invalid vertex size"},
    };
    for (const auto& c : cases)
    {
        ::testing::internal::CaptureStderr();
        const auto mesh = renderer.createMeshBuffer(indices, c.indexSize, 6, false, vertices, c.vertexSize, 4,
                                                    false, c.attributes);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(mesh) << c.what;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ": " << log;
    }
}

// A dynamic texture uploaded at a new size gets a new device object; the binding the renderer
// remembers for the old one must not make it skip binding the new one.
void aRemadeTextureIsBoundAgain(BackEndProbe& probe)
{
    Renderer& renderer = probe.backEnd();
    const auto shader = theEngine().getCache()->getShader(PROGRAM_TEXTURE);
    ASSERT_TRUE(shader);
    const auto quad = probeQuad(renderer, 40.0F, 40.0F, Color::WHITE);
    const auto red = flatPixels(1, 1, Color(255, 0, 0, 255));
    const auto green = flatPixels(2, 2, Color(0, 255, 0, 255));
    auto texture = renderer.loadTextureFromData(red.data(), Size2(1, 1), true, false);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(drawProbe(renderer, quad, shader, texture, 200.0F, 300.0F));
    // Both draws use the same texture object, and this upload replaces its device texture in
    // between. If the renderer kept the old binding, the second quad would come out red.
    ASSERT_TRUE(texture->upload(green.data(), Size2(2, 2)));
    ASSERT_TRUE(drawProbe(renderer, quad, shader, texture, 600.0F, 300.0F));
    // Points 200 and 600 are far enough apart that the 40-pixel quads never overlap, so each pixel
    // shows only its own draw.
    EXPECT_TRUE(near(pixelUnder(probe, 200.0F, 300.0F), Color(255, 0, 0, 255)));
    EXPECT_TRUE(near(pixelUnder(probe, 600.0F, 300.0F), Color(0, 255, 0, 255)))
        << "drawn with the new texture";
}

// A constant block that grows gets a new device buffer; the program in use must read the new one.
void aGrownConstantBlockIsBoundAgain(BackEndProbe& probe)
{
    Renderer& renderer = probe.backEnd();
    const auto shader = theEngine().getCache()->getShader(PROGRAM_TEXTURE);
    ASSERT_TRUE(shader);
    const auto quad = probeQuad(renderer, 40.0F, 40.0F, Color::WHITE);
    const auto white = flatPixels(1, 1, Color::WHITE);
    const auto texture = renderer.loadTextureFromData(white.data(), Size2(1, 1), false, false);
    ASSERT_TRUE(drawProbe(renderer, quad, shader, texture, 200.0F, 300.0F));
    // Writing a matrix at index 64, past the projection at 0, grows the program's constant block.
    // The second draw landing at x = 600 shows that the grown block reached the program.
    ASSERT_TRUE(shader->setVertexShaderConstant(64, std::vector<Matrix4>{Matrix4::IDENTITY}));
    ASSERT_TRUE(drawProbe(renderer, quad, shader, texture, 600.0F, 300.0F));
    EXPECT_TRUE(near(pixelUnder(probe, 200.0F, 300.0F), Color::WHITE));
    EXPECT_TRUE(near(pixelUnder(probe, 600.0F, 300.0F), Color::WHITE)) << "placed by the grown block";
}
} // namespace

std::shared_ptr<MeshBuffer> probeQuad(Renderer& renderer, float width, float height, const Color& color)
{
    // Half extents centre the quad on the origin: a 40x40 quad spans -20 to 20 on both axes.
    const float halfW = width * 0.5F;
    const float halfH = height * 0.5F;
    const VertexPCT vertices[] = {
        {{-halfW, halfH, 0.0F}, color, {0.0F, 0.0F}},
        {{halfW, halfH, 0.0F}, color, {1.0F, 0.0F}},
        {{-halfW, -halfH, 0.0F}, color, {0.0F, 1.0F}},
        {{halfW, -halfH, 0.0F}, color, {1.0F, 1.0F}},
    };
    // Two triangles, 0-1-2 and 1-3-2, share the diagonal from vertex 1 to vertex 2.
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    return renderer.createMeshBuffer(indices, sizeof(uint16_t), 6, false, vertices, sizeof(VertexPCT), 4,
                                     false, VertexPCT::ATTRIBUTES);
}

bool drawProbe(Renderer& renderer, const std::shared_ptr<MeshBuffer>& mesh,
               const std::shared_ptr<Shader>& shader, const std::shared_ptr<Texture>& texture, float x,
               float y)
{
    const Size2& size = renderer.getSize();
    // An orthographic projection over the renderer's size maps window pixels to clip space with y
    // up, so translating by (x, y) puts the quad's centre on that pixel.
    const Matrix4 projection =
        Matrix4::createOrthographicOffCenter(0.0F, size.width, 0.0F, size.height, -1.0F, 1.0F);
    renderer.bindTexture(texture, 0);
    // The program is bound before its constant is set, so the matrix goes to the program that
    // draws.
    renderer.bindShader(shader);
    shader->setVertexShaderConstant(
        0, std::vector<Matrix4>{projection * Matrix4::createTranslation(x, y, 0.0F)});
    // The returned bool is the draw's own result, which the checks assert.
    return renderer.drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST);
}

const std::vector<BackEndCheck>& backEndChecks()
{
    // A function-local static is built on first call, so parameter generators in other files never
    // read the table before it exists.
    static const std::vector<BackEndCheck> checks = {
        {"MipChainsHalveDownToOnePixel", mipChainsHalveDownToOnePixel},
        {"UploadsFollowTheDynamicFlag", uploadsFollowTheDynamicFlag},
        {"DynamicBuffersKeepTheirCapacityAndGrowToExactSize",
         dynamicBuffersKeepTheirCapacityAndGrowToExactSize},
        {"MalformedMeshBuffersAreRefusedAndNamed", malformedMeshBuffersAreRefusedAndNamed},
        {"ARemadeTextureIsBoundAgain", aRemadeTextureIsBoundAgain},
        {"AGrownConstantBlockIsBoundAgain", aGrownConstantBlockIsBoundAgain},
    };
    return checks;
}

// gtest calls this to print a parameter in its messages, showing the check's name rather than raw
// bytes.
void PrintTo(const BackEndCheck& check, std::ostream* out)
{
    *out << check.name;
}

// Serves as the name generator of a parameterised suite; every check name is a plain identifier,
// as gtest requires.
std::string backEndCheckName(const ::testing::TestParamInfo<BackEndCheck>& info)
{
    return info.param.name;
}
} // namespace testing_support
