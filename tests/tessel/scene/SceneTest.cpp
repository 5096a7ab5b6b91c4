/*
 * Tests the order in which a Scene draws and picks its nodes, and checks that changes to scenes
 * and layers made during a draw are held back until the draw ends. BoxNode is a square node that
 * can run a callback each time it is drawn, which lets a test act in the middle of a draw. The
 * SceneTest fixture builds scenes from a given number of fresh layers. Picking is checked only
 * after a draw, because the draw queues the nodes that findNodeAt searches.
 */
#include "tessel/scene/Scene.h"
#include "support/EngineFixture.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/video/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessel;
using namespace tessel::scene;

namespace
{
// A square node centred on its own origin, with a hook that runs inside its own draw.
class BoxNode : public Node
{
public:
    // A halfSize of 50 gives a box from (-50, -50) to (50, 50).
    explicit BoxNode(float halfSize) { setBoundingBox(AABB2({-halfSize, -halfSize}, {halfSize, halfSize})); }
    void drawSelf() override
    {
        // The base drawing runs first. An empty onDraw is skipped, so a node with no hook draws as
        // a plain box.
        Node::drawSelf();
        if (onDraw)
            onDraw();
    }
    std::function<void()> onDraw;
};

class SceneTest : public testing_support::EngineFixture
{
protected:
    // Layers are added in order, so getLayers()[0] is the first one created and later indexes come
    // later.
    std::shared_ptr<Scene> sceneWithLayers(int count)
    {
        auto scene = std::make_shared<Scene>();
        for (int i = 0; i < count; ++i)
            scene->addLayer(Layer::create());
        return scene;
    }
};
} // namespace

TEST_F(SceneTest, LaterLayersAreDrawnOverAndPickedBeforeEarlierOnes)
{
    auto scene = sceneWithLayers(2);
    auto lower = std::make_shared<BoxNode>(50);
    auto upper = std::make_shared<BoxNode>(50);
    scene->getLayers()[0]->addChild(lower);
    scene->getLayers()[1]->addChild(upper);
    // Picking searches what the draw queued, so the scene is drawn before findNodeAt is called.
    scene->draw();
    // Both boxes cover (0, 0), and the one in the later layer wins.
    EXPECT_EQ(scene->findNodeAt({0, 0}), upper);

    // Making the upper box unpickable exposes the lower one without a new draw.
    upper->setPickable(false);
    EXPECT_EQ(scene->findNodeAt({0, 0}), lower);
    EXPECT_EQ(scene->findNodeAt({0.9F, 0.9F}), nullptr);
}

TEST_F(SceneTest, AmongEqualZTheLaterQueuedNodeIsPickedFirst)
{
    auto scene = sceneWithLayers(1);
    auto first = std::make_shared<BoxNode>(10);
    auto second = std::make_shared<BoxNode>(10);
    scene->getLayers()[0]->addChild(first);
    scene->getLayers()[0]->addChild(second);
    scene->draw();
    // Both boxes are in one layer with equal z, so the node added second is found first.
    EXPECT_EQ(scene->findNodeAt({0, 0}), second);
}

TEST_F(SceneTest, SceneChangeRequestedDuringDrawTakesEffectAfterIt)
{
    auto first = sceneWithLayers(1);
    auto second = sceneWithLayers(1);
    auto node = std::make_shared<BoxNode>(10);
    bool sawFirstAfterRequest = false;
    const auto& sceneManager = theEngine().getSceneManager();
    node->onDraw = [&]
    {
        // Inside a draw, setScene only records a request; the next line checks that getScene still
        // returns the first scene.
        sceneManager->setScene(second);
        sawFirstAfterRequest = sceneManager->getScene() == first;
    };
    first->getLayers()[0]->addChild(node);
    sceneManager->setScene(first);

    // The run draws the first scene, which fires the hook partway through its draw.
    theEngine().run();
    EXPECT_TRUE(sawFirstAfterRequest);
    EXPECT_EQ(sceneManager->getScene(), second);
}

TEST_F(SceneTest, LayerAddedOrRemovedDuringDrawChangesAfterTheDraw)
{
    auto scene = sceneWithLayers(1);
    auto extra = Layer::create();
    auto node = std::make_shared<BoxNode>(10);
    node->onDraw = [&]
    {
        scene->addLayer(extra);
        // Index 0 is still the original layer here, because the addition above has not taken
        // effect yet.
        scene->removeLayer(scene->getLayers()[0]);
    };
    scene->getLayers()[0]->addChild(node);
    scene->draw();
    // Both changes are applied only after the draw, which leaves just the extra layer.
    ASSERT_EQ(scene->getLayers().size(), 1U);
    EXPECT_EQ(scene->getLayers()[0], extra);
    // The deferred addition still attaches the layer to this scene.
    EXPECT_EQ(extra->getScene(), scene);
}

TEST_F(SceneTest, SettingTheCurrentSceneAgainChangesNothing)
{
    auto scene = sceneWithLayers(1);
    const auto& camera = scene->getLayers()[0]->getCamera();
    const auto& sceneManager = theEngine().getSceneManager();
    sceneManager->setScene(scene);
    // The projection is copied by value so that it can be compared after the renderer is resized.
    const Matrix4 projection = camera->getProjection();

    // Resizing the renderer changes the projection, but only once it is recalculated.
    theEngine().getRenderer()->setSize({1600, 1200});
    sceneManager->setScene(scene); // no recalculation for the same scene
    EXPECT_EQ(camera->getProjection(), projection);
    // An explicit updateProjection recalculates the projection with the new size.
    sceneManager->updateProjection();
    EXPECT_NE(camera->getProjection(), projection);
}
