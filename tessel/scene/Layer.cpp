/*
 * Gives each layer a camera bound to it at init. Each draw fills a depth-sorted queue from its
 * children's visits and draws from that queue. findNodeAt later searches the same queue from the
 * top down.
 */
#include "tessel/scene/Layer.h"

#include "tessel/scene/Camera.h"

#include <algorithm>

namespace tessel::scene
{
std::shared_ptr<Layer> Layer::create()
{
    auto layer = std::make_shared<Layer>();
    if (!layer->init())
        return nullptr;
    return layer;
}

Layer::~Layer()
{
    if (camera)
        camera->removeFromLayer();
}

bool Layer::init()
{
    camera = std::make_shared<Camera>();
    // shared_from_this needs the layer to be held by a shared_ptr already, which create provides.
    camera->addToLayer(std::static_pointer_cast<Layer>(shared_from_this()));
    return true;
}

bool Layer::addChild(const std::shared_ptr<Node>& node)
{
    if (!NodeContainer::addChild(node))
        return false;
    node->addToLayer(std::static_pointer_cast<Layer>(shared_from_this()));
    node->updateTransform(Matrix4::IDENTITY);
    return true;
}

void Layer::draw()
{
    drawQueue.clear();
    if (!camera)
        return;

    // Locking defers adds and removals made during the walk until unlock replays them.
    lock();
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const auto child = children[i];
        // Passing false leaves each child's parent transform as it was set by addChild.
        child->visit(Matrix4::IDENTITY, false);
    }
    std::stable_sort(drawQueue.begin(), drawQueue.end(),
                     [](const auto& a, const auto& b) { return a->getZ() > b->getZ(); });
    for (const auto& node : drawQueue)
        node->draw();
    unlock();
}

std::shared_ptr<Node> Layer::findNodeAt(const Vector2& worldPosition) const
{
    // Walking in reverse tests the node drawn last first.
    for (auto i = drawQueue.rbegin(); i != drawQueue.rend(); ++i)
    {
        const auto& node = *i;
        if (node->isVisible() && node->isPickable() && node->containsWorldPoint(worldPosition))
            return node;
    }
    return nullptr;
}
} // namespace tessel::scene
