#pragma once

#include "tessel/math/Vector2.h"
#include "tessel/scene/NodeContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tessel::scene
{
class Camera;
class Scene;

// A node container with its own camera; each frame it visits its nodes, sorts the queued ones
// by depth (greater z first, ties in queueing order) and draws them.
class Layer : public NodeContainer
{
    friend class Scene;

public:
    Layer() = default;
    ~Layer() override;

    bool addChild(const std::shared_ptr<Node>& node) override;

    virtual bool init();
    virtual void draw();
    virtual void addToScene(const std::weak_ptr<Scene>& newScene) { scene = newScene; }
    virtual void removeFromScene() { scene.reset(); }

    const std::shared_ptr<Camera>& getCamera() const { return camera; }
    std::shared_ptr<Scene> getScene() const { return scene.lock(); }
    void queueForDrawing(const std::shared_ptr<Node>& node) { drawQueue.push_back(node); }
    const std::vector<std::shared_ptr<Node>>& getDrawQueue() const { return drawQueue; }
    std::shared_ptr<Node> findNodeAt(const Vector2& worldPosition) const;

    int32_t getOrder() const { return order; }
    bool isRemovalPending() const { return remove; }

    static std::shared_ptr<Layer> create();

protected:
    std::shared_ptr<Camera> camera;
    std::vector<std::shared_ptr<Node>> drawQueue;
    std::weak_ptr<Scene> scene;
    int32_t order = 0;
    bool remove = false;
};
} // namespace tessel::scene
