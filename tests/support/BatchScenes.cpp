/*
 * Builds repeatable renderer test scenes: an RGBA dome picture and its texture, and two routines
 * that clear the target and issue hundreds of quad draws through caller-supplied callbacks. Each
 * routine seeds its own generator, so it produces the same meshes and transforms on every call.
 * The callbacks decide how each mesh is drawn, so one scene can be rendered two ways.
 * largestColourDifference then compares the frames read back.
 */
#include "support/BatchScenes.h"

#include "tessel/math/MathConstants.h"
#include "tessel/math/Vector3.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"

#include <algorithm>
#include <cstdlib>
#include <random>

using namespace tessel;
using namespace tessel::video;

namespace testing_support
{
namespace
{
// Six 60 x 40 quads centred on the origin, each made of triangles 0-1-2 and 1-3-2. Meshes 2 and 5
// show only the frame u 10/150 to 140/150, v 20/100 to 1; the others show the whole picture. Odd
// meshes are turned. Green and alpha fade with i, so mesh 5 has green 105 and alpha 155.
std::vector<std::shared_ptr<MeshBuffer>> domeQuads(Renderer& renderer)
{
    std::vector<std::shared_ptr<MeshBuffer>> meshes;
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i)
    {
        const float u0 = i % 3 == 2 ? 10.0F / BatchScenes::DOME_WIDTH : 0.0F;
        const float u1 = i % 3 == 2 ? 140.0F / BatchScenes::DOME_WIDTH : 1.0F;
        const float v0 = i % 3 == 2 ? 20.0F / BatchScenes::DOME_HEIGHT : 0.0F;
        const float w = 60.0F;
        const float h = 40.0F;
        const Color tint(255, static_cast<uint8_t>(255 - i * 30), 255, static_cast<uint8_t>(255 - i * 20));
        const bool turned = i % 2 == 1;
        // A turned frame lays the picture's rows along the quad's columns.
        const VertexPCT vertices[] = {
            {{-w / 2, h / 2, 0.0F}, tint, turned ? Vector2(u0, 1.0F) : Vector2(u0, v0)},
            {{w / 2, h / 2, 0.0F}, tint, turned ? Vector2(u0, v0) : Vector2(u1, v0)},
            {{-w / 2, -h / 2, 0.0F}, tint, turned ? Vector2(u1, 1.0F) : Vector2(u0, 1.0F)},
            {{w / 2, -h / 2, 0.0F}, tint, turned ? Vector2(u1, v0) : Vector2(u1, 1.0F)},
        };
        meshes.push_back(renderer.createMeshBuffer(indices, sizeof(uint16_t), 6, false, vertices,
                                                   sizeof(VertexPCT), 4, true, VertexPCT::ATTRIBUTES));
    }
    return meshes;
}
} // namespace

std::vector<uint8_t> BatchScenes::domePicture()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < DOME_HEIGHT; ++y)
        for (int x = 0; x < DOME_WIDTH; ++x)
        {
            // Alpha follows an ellipse centred at (75, 92) with radii 55 and 70, scaled by 900 and
            // capped at 255. At (75, 92) inside is 1 and alpha 255; at (75, 22) dy is -1 and alpha
            // 0. Red is x and green is 250 - 2y, so row 99 has green 52.
            const float dx = (static_cast<float>(x) - 75.0F) / 55.0F;
            const float dy = (static_cast<float>(y) - 92.0F) / 70.0F;
            const float inside = 1.0F - (dx * dx + dy * dy);
            const auto alpha =
                static_cast<uint8_t>(inside <= 0.0F ? 0.0F : std::min(255.0F, inside * 900.0F));
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(x), static_cast<uint8_t>(250 - y * 2), 90, alpha});
        }
    return pixels;
}

std::shared_ptr<Texture> BatchScenes::domeTexture(Renderer& renderer)
{
    const auto pixels = domePicture();
    return renderer.loadTextureFromData(pixels.data(), Size2(DOME_WIDTH, DOME_HEIGHT), false, true);
}

bool BatchScenes::drawDomes(Renderer& renderer, const Draw& drawMesh)
{
    const auto meshes = domeQuads(renderer);
    // The fixed seed gives the same 300 placements on every call.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0F, 1.0F);
    renderer.setClearColor(Color(30, 40, 50, 255));
    renderer.clear();
    bool drawn = true;
    for (int i = 0; i < 300; ++i)
    {
        // One draw in ten is scaled to 0.05-0.25 and the rest to 0.3-4.3. Draws with i % 5 == 1
        // are mirrored in x. Draws with i % 4 == 3 are turned by up to 6.3 rad, and only these
        // take a random angle. y is scaled by a further 0.7-1.3.
        const float scale = i % 10 == 0 ? 0.05F + unit(random) * 0.2F : 0.3F + unit(random) * 4.0F;
        const Matrix4 transform =
            Matrix4::createTranslation(unit(random) * 800.0F, unit(random) * 600.0F, 0.0F) *
            Matrix4::createRotation(Vector3(0.0F, 0.0F, 1.0F), i % 4 == 3 ? unit(random) * 6.3F : 0.0F) *
            Matrix4::createScale(i % 5 == 1 ? -scale : scale, scale * (0.7F + unit(random) * 0.6F), 1.0F);
        // The draw comes before && so every draw is issued even after a refusal.
        drawn = drawMesh(meshes[static_cast<std::size_t>(i) % meshes.size()], 0, transform) && drawn;
    }
    return drawn;
}

bool BatchScenes::drawMixed(Renderer& renderer, const MakeQuad& makeQuad, const Draw& drawMesh)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0F, 800.0F);
    std::uniform_real_distribution<float> unit(0.0F, 1.0F);
    std::vector<std::shared_ptr<MeshBuffer>> meshes;
    // Eight quads that grow with i: i = 0 is 10 x 7.5 and i = 7 is 77.9 x 60. Odd i flip in x, and
    // i % 3 == 1 flip in y.
    for (int i = 0; i < 8; ++i)
        meshes.push_back(
            makeQuad(10.0F + 9.7F * static_cast<float>(i), 7.5F * static_cast<float>(i + 1),
                     Color(255, static_cast<uint8_t>(255 - i * 20), 255, static_cast<uint8_t>(255 - i * 25)),
                     i % 2 == 1, i % 3 == 1));
    renderer.setClearColor(Color(30, 40, 50, 255));
    renderer.clear();
    bool drawn = true;
    for (int i = 0; i < 700; ++i)
    {
        // Draws 0-599 all use texture 0. After that the texture alternates (600 uses 0, 601 uses
        // 1), so each of the last 100 draws switches texture.
        const std::size_t texture = i < 600 ? 0 : static_cast<std::size_t>(i % 2);
        const Matrix4 transform =
            Matrix4::createTranslation(place(random), place(random) * 0.75F, 0.0F) *
            Matrix4::createRotation(Vector3(0.0F, 0.0F, 1.0F), unit(random) * 2.0F * PI) *
            Matrix4::createScale(0.5F + unit(random), 0.5F + unit(random), 1.0F);
        drawn = drawMesh(meshes[static_cast<std::size_t>(i) % meshes.size()], texture, transform) && drawn;
    }
    return drawn;
}

int BatchScenes::largestColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                         std::size_t& differing)
{
    // When the sizes differ, the result starts at 256, above any byte difference, so a mismatch
    // can never pass as small. Only the common prefix is compared.
    int largest = a.size() == b.size() ? 0 : 256;
    differing = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        // Bytes 3, 7, 11 and so on are alpha. Comparing (10, 20, 30, 255) with (12, 20, 30, 0)
        // gives largest 2 and differing 1.
        if (i % 4 == 3)
            continue;
        const int difference = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        largest = std::max(largest, difference);
        differing += difference != 0;
    }
    return largest;
}
} // namespace testing_support
