#pragma once

#include "tessel/core/DeferredChanges.h"
#include "tessel/core/Noncopyable.h"
#include "tessel/math/Vector2.h"

#include <memory>
#include <vector>

namespace tessel::scene
{
class Layer;
class Node;

// An ordered list of layers; later layers are drawn over earlier ones.
class Scene : public Noncopyable, public std::enable_shared_from_this<Scene>
{
public:
    Scene() = default;
    virtual ~Scene();

    virtual void draw();
    virtual void updateProjection();
    virtual void requestLayerSort() { layerSortPending = true; }

    void addLayer(const std::shared_ptr<Layer>& layer);
    void removeLayer(const std::shared_ptr<Layer>& layer);
    const std::vector<std::shared_ptr<Layer>>& getLayers() const { return layers; }

    // Topmost pickable node under a point in normalised window coordinates.
    std::shared_ptr<Node> findNodeAt(const Vector2& position) const;

protected:
    std::vector<std::shared_ptr<Layer>> layers;
    bool layerSortPending = false;

private:
    void unlock();

    DeferredChanges<Layer> pending;
};
} // namespace tessel::scene
