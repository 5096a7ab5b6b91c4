#include "tessel/scene/DrawProtocol.h"

#include "tessel/engine/Engine.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/video/DrawObserver.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"

#include <vector>

namespace tessel::scene
{
bool DrawProtocol::draw(Node& node, const Item& item)
{
    const Matrix4& world = node.getTransform();
    const auto layer = node.getLayer();
    const auto& renderer = theEngine().getRenderer();
    if (!item.texture || !item.shader || !item.meshBuffer || !layer || !layer->getCamera() || !renderer)
        return false;
    if (item.meshBuffer->getIndexCount() == 0)
        return false; // "all" of nothing: no draw

    renderer->bindTexture(item.texture, 0);
    renderer->bindShader(item.shader);

    const Matrix4& viewProjection = layer->getCamera()->getViewProjection();
    const Matrix4 modelViewProjection =
        item.space == VertexSpace::WORLD ? viewProjection : viewProjection * world;
    // One block kept for every draw: the program takes its constants as a list, and a fresh list
    // per draw would cost an allocation each time.
    static std::vector<Matrix4> constants(1);
    constants[0] = modelViewProjection;
    item.shader->setVertexShaderConstant(item.uniformIndex, constants);

    if (!renderer->drawMesh(item.meshBuffer, item.indexCount, video::DrawMode::TRIANGLE_LIST))
        return false;
    if (auto* observer = renderer->getDrawObserver())
        observer->observeDraw(*item.texture, *item.shader, modelViewProjection, *item.meshBuffer,
                              item.indexCount);
    return true;
}
} // namespace tessel::scene
