/*
 * Draws one item for a scene node. It first checks that the item's texture, program and mesh, the
 * node's layer and camera, and the renderer all exist, and that the mesh has indices. It then
 * binds the texture and program, sets a single matrix constant, and submits a triangle-list draw.
 */
#include "tessel/video/DrawProtocol.h"

#include "tessel/core/Engine.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"

namespace tessel::video
{
bool DrawProtocol::draw(scene::Node& node, const Item& item)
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
    // World-space vertices already carry their placement, so only the camera's view-projection
    // applies to them; other meshes get the node's transform first.
    const Matrix4 modelViewProjection =
        item.space == VertexSpace::WORLD ? viewProjection : viewProjection * world;
    item.shader->setVertexShaderConstant(item.uniformIndex, std::vector<Matrix4>{modelViewProjection});

    return renderer->drawMesh(item.meshBuffer, item.indexCount, DrawMode::TRIANGLE_LIST);
}
} // namespace tessel::video
