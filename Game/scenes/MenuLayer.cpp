/*
 * Builds the show-all menu layers at the design size and answers two questions about nodes on
 * them: whether a pointer lies over a node's box, seen through its layer's camera, and whether a
 * node is a UI event's sender, compared by address.
 */
#include "scenes/MenuLayer.h"

#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/Scene.h"

namespace Grimvale
{
std::shared_ptr<tessel::scene::Layer> addMenuLayer(tessel::scene::Scene& scene)
{
    auto layer = tessel::scene::Layer::create();
    layer->getCamera()->setDesignSize(DESIGN_SIZE);
    layer->getCamera()->setScaleMode(tessel::scene::ScaleMode::SHOW_ALL);
    scene.addLayer(layer);
    return layer;
}

// A null node, a node with no layer, or a layer with no camera never counts as under the pointer.
bool isPointerOver(const std::shared_ptr<tessel::scene::Node>& node, const tessel::Vector2& screenPosition)
{
    const auto layer = node ? node->getLayer() : nullptr;
    if (!layer || !layer->getCamera())
        return false;
    return node->containsWorldPoint(layer->getCamera()->convertScreenToWorld(screenPosition));
}

bool isSender(const tessel::Sender& sender, const std::shared_ptr<tessel::scene::Node>& node)
{
    // A null node is never the sender, even when the sender's pointer is null too.
    return node && sender.get() == static_cast<const void*>(node.get());
}
} // namespace Grimvale
