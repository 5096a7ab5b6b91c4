#include "tessel/scene/SceneManager.h"

#include "tessel/scene/Scene.h"

namespace tessel::scene
{
void SceneManager::setScene(const std::shared_ptr<Scene>& newScene)
{
    if (newScene == scene)
        return;
    if (locked > 0)
    {
        nextScene = newScene;
        return;
    }
    scene = newScene;
    if (scene)
        scene->updateProjection();
}

void SceneManager::unlock()
{
    if (--locked > 0 || !nextScene)
        return;
    // Taken out first: releasing the old scene may run code that asks for yet another scene.
    auto requested = std::move(nextScene);
    nextScene.reset();
    if (requested != scene)
    {
        scene = std::move(requested);
        scene->updateProjection();
    }
}

void SceneManager::updateProjection()
{
    if (scene)
        scene->updateProjection();
}
} // namespace tessel::scene
