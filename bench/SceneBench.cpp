// One frame of the scene graph on the base renderer: visit, queue, depth sort and draw
// submission for many sprite-like nodes in one layer.
#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tessel;

namespace
{
// Draws itself the way every drawable does: bind texture and shader, upload the matrix, draw.
class QuadNode : public scene::Node
{
public:
    QuadNode(std::shared_ptr<video::Texture> quadTexture, std::shared_ptr<video::Shader> quadShader,
             std::shared_ptr<video::MeshBuffer> quadMesh)
        : texture(std::move(quadTexture)), shader(std::move(quadShader)), mesh(std::move(quadMesh))
    {
        setBoundingBox(AABB2({-16, -16}, {16, 16}));
    }

    void drawSelf() override
    {
        Node::drawSelf();
        const auto ownLayer = getLayer();
        auto& renderer = *theEngine().getRenderer();
        renderer.bindTexture(texture, 0);
        renderer.bindShader(shader);
        const Matrix4 modelViewProj = ownLayer->getCamera()->getViewProjection() * getTransform();
        shader->setVertexShaderConstant(0, std::vector<Matrix4>{modelViewProj});
        renderer.drawMesh(mesh, 0, video::DrawMode::TRIANGLE_LIST);
    }

private:
    std::shared_ptr<video::Texture> texture;
    std::shared_ptr<video::Shader> shader;
    std::shared_ptr<video::MeshBuffer> mesh;
};

void sceneFrame(benchmark::State& state)
{
    setArgs({"bench", "--renderer", "empty", "--fixed-step"});
    Settings settings;
    settings.size = Size2(800, 600);
    theEngine().init(settings);
    auto& renderer = *theEngine().getRenderer();

    const auto texture = renderer.createTexture({32, 32}, false, false);
    const auto shader = renderer.loadShaderFromMemory(nullptr, 0, nullptr, 0, video::VertexPCT::ATTRIBUTES);
    const std::vector<uint16_t> indices = {0, 1, 2, 1, 3, 2};
    const std::vector<video::VertexPCT> vertices(4);

    auto scene = std::make_shared<scene::Scene>();
    auto layer = scene::Layer::create();
    scene->addLayer(layer);
    theEngine().getSceneManager()->setScene(scene);

    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        auto mesh = renderer.createMeshBuffer(indices.data(), 2, 6, false, vertices.data(), 24, 4, true,
                                              video::VertexPCT::ATTRIBUTES);
        auto node = std::make_shared<QuadNode>(texture, shader, mesh);
        // Spread over and beyond the screen, with mixed depths, so culling and sorting do real work.
        node->setPosition(
            {static_cast<float>((i * 37) % 1200 - 600), static_cast<float>((i * 53) % 900 - 450)});
        node->setZ(static_cast<float>(i % 7));
        node->setRotation(static_cast<float>(i % 10) * 0.1F);
        layer->addChild(node);
    }

    for (auto _ : state)
    {
        // Moving the camera dirties every view-projection product, as a following camera does.
        layer->getCamera()->setPosition({static_cast<float>(state.iterations() % 10), 0});
        theEngine().run();
        benchmark::DoNotOptimize(renderer.getDrawCallCount());
    }
    state.counters["drawCalls"] = renderer.getDrawCallCount();
    state.SetItemsProcessed(state.iterations() * count);
    theEngine().getSceneManager()->setScene(nullptr);
    theEngine().end();
}
} // namespace

BENCHMARK(sceneFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
