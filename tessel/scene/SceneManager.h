#pragma once

#include "tessel/core/Noncopyable.h"

#include <cstdint>
#include <memory>

namespace tessel::scene
{
class Scene;

// Holds the one current scene; a change asked for while it draws takes effect after the draw.
class SceneManager : public Noncopyable
{
public:
    virtual ~SceneManager() = default;
    virtual void updateProjection();

    void setScene(const std::shared_ptr<Scene>& newScene);
    const std::shared_ptr<Scene>& getScene() const { return scene; }

    // Called by the engine around the frame's draw.
    void lock() { ++locked; }
    void unlock();

private:
    std::shared_ptr<Scene> scene;
    std::shared_ptr<Scene> nextScene;
    int32_t locked = 0;
};
} // namespace tessel::scene
