/*
 * Builds a repeatable scene for checking how quads are cut down: a procedural dome picture, its
 * texture, and 300 seeded quad draws issued through a caller's callback. The callback decides how
 * each mesh is drawn, so two renderings of the scene can be read back and compared with
 * largestColourDifference, which ignores alpha.
 */
#include "support/DomeScene.h"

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
// Six 60 x 40 quads with indices 0-1-2 and 1-3-2. When i % 3 == 2, the quad shows only u 10/150 to
// 140/150 and v 20/100 to 1. Odd i swap the picture's rows onto the quad's columns. Mesh 4 gets
// green 135 and alpha 175.
std::vector<std::shared_ptr<MeshBuffer>> domeQuads(Renderer& renderer)
{
    std::vector<std::shared_ptr<MeshBuffer>> meshes;
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i)
    {
        const float u0 = i % 3 == 2 ? 10.0F / DomeScene::WIDTH : 0.0F;
        const float u1 = i % 3 == 2 ? 140.0F / DomeScene::WIDTH : 1.0F;
        const float v0 = i % 3 == 2 ? 20.0F / DomeScene::HEIGHT : 0.0F;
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

std::vector<uint8_t> DomeScene::picture()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            // The ellipse is centred at (75, 92) with radii 55 and 70, and alpha is scaled by 900
            // and capped at 255, which leaves a thin soft edge. At (75, 92) alpha is 255, and at
            // (130, 92) dx is 1, so alpha is 0.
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

std::shared_ptr<Texture> DomeScene::texture(Renderer& renderer)
{
    const auto pixels = picture();
    return renderer.loadTextureFromData(pixels.data(), Size2(WIDTH, HEIGHT), false, true);
}

bool DomeScene::draw(Renderer& renderer, const Draw& drawMesh)
{
    const auto meshes = domeQuads(renderer);
    // The fixed seed gives the same transforms on every call.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0F, 1.0F);
    renderer.setClearColor(Color(30, 40, 50, 255));
    renderer.clear();
    bool drawn = true;
    for (int i = 0; i < 300; ++i)
    {
        // Every tenth quad is tiny (0.05-0.25) and the rest scale 0.3-4.3. i % 5 == 1 mirrors in
        // x, and i % 4 == 3 adds a random angle.
        const float scale = i % 10 == 0 ? 0.05F + unit(random) * 0.2F : 0.3F + unit(random) * 4.0F;
        const Matrix4 transform =
            Matrix4::createTranslation(unit(random) * 800.0F, unit(random) * 600.0F, 0.0F) *
            Matrix4::createRotation(Vector3(0.0F, 0.0F, 1.0F), i % 4 == 3 ? unit(random) * 6.3F : 0.0F) *
            Matrix4::createScale(i % 5 == 1 ? -scale : scale, scale * (0.7F + unit(random) * 0.6F), 1.0F);
        // Calling the draw before && keeps drawing after a refusal.
        drawn = drawMesh(meshes[static_cast<std::size_t>(i) % meshes.size()], transform) && drawn;
    }
    return drawn;
}

int DomeScene::largestColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                       std::size_t& differing)
{
    // 256 exceeds any byte difference, so frames of different sizes always fail a tolerance.
    int largest = a.size() == b.size() ? 0 : 256;
    differing = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        if (i % 4 == 3)
            continue;
        const int difference = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        largest = std::max(largest, difference);
        differing += difference != 0;
    }
    return largest;
}
} // namespace testing_support
