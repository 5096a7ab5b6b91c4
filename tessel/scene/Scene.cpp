/*
 * Keeps the scene's layers as shared pointers and links each layer back to the scene through a
 * weak pointer. Draw locks a deferred-change list, so layers added or removed during the draw are
 * queued and applied by unlock afterwards. A pending sort by descending order runs before the
 * layers are drawn. Picking walks the layers from last to first and converts the point through
 * each layer's camera.
 */
#include "tessel/scene/Scene.h"

#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"

#include <algorithm>

namespace tessel::scene
{
Scene::~Scene()
{
    for (const auto& layer : layers)
        layer->removeFromScene();
}

void Scene::addLayer(const std::shared_ptr<Layer>& layer)
{
    if (!layer)
        return;
    if (pending.isLocked())
    {
        pending.deferAdd(layer);
        return;
    }
    // A layer already in this list, or already owned by any scene, is ignored.
    if (std::find(layers.begin(), layers.end(), layer) != layers.end() || layer->getScene())
        return;

    layer->remove = false;
    layers.push_back(layer);
    layer->addToScene(weak_from_this());
    if (layer->getCamera())
        layer->getCamera()->updateProjection();
}

void Scene::removeLayer(const std::shared_ptr<Layer>& layer)
{
    if (!layer)
        return;
    if (pending.isLocked())
    {
        // Flagged at once; the layer stays in the list until unlock applies the queued removal.
        layer->remove = true;
        pending.deferRemove(layer);
        return;
    }
    const auto found = std::find(layers.begin(), layers.end(), layer);
    if (found == layers.end())
        return;
    layer->removeFromScene();
    layers.erase(found);
}

void Scene::draw()
{
    pending.lock();
    if (layerSortPending)
    {
        // A higher order sorts first and so draws first, beneath the others; equal orders keep
        // insertion order.
        std::stable_sort(layers.begin(), layers.end(),
                         [](const auto& a, const auto& b) { return a->getOrder() > b->getOrder(); });
        layerSortPending = false;
    }
    // The list cannot change mid-loop because changes are deferred, and the copied pointer keeps
    // the layer alive while it draws.
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        const auto layer = layers[i];
        if (!layer->isRemovalPending())
            layer->draw();
    }
    unlock();
}

void Scene::updateProjection()
{
    for (const auto& layer : layers)
        if (layer->getCamera())
            layer->getCamera()->updateProjection();
}

std::shared_ptr<Node> Scene::findNodeAt(const Vector2& position) const
{
    for (auto i = layers.rbegin(); i != layers.rend(); ++i)
    {
        const auto& camera = (*i)->getCamera();
        if (!camera)
            continue;
        if (auto node = (*i)->findNodeAt(camera->convertScreenToWorld(position)))
            return node;
    }
    return nullptr;
}

void Scene::unlock()
{
    pending.unlock([this](const auto& layer) { addLayer(layer); },
                   [this](const auto& layer) { removeLayer(layer); });
}
} // namespace tessel::scene
