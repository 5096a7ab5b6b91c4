/*
 * Checks how the camera fits a 1024 x 768 design size into windows of other sizes, that a
 * zero-sized renderer leaves its projection alone, and that screen and world conversions follow
 * position and zoom. Each case starts the engine through cameraFor and ends it again, so each
 * camera sees only its own window size.
 */
#include "tessel/scene/Camera.h"
#include "support/EngineFixture.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Scene.h"
#include "tessel/video/Renderer.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::scene;

namespace
{
class CameraTest : public ::testing::Test
{
protected:
    void TearDown() override { theEngine().end(); }

    static std::shared_ptr<Camera> cameraFor(float width, float height, ScaleMode mode)
    {
        Settings settings;
        testing_support::initEngine(settings, width, height);
        auto layer = Layer::create();
        // Holds the newest layer after this call returns; each call replaces it.
        keepAlive = layer;
        const auto& camera = layer->getCamera();
        camera->setDesignSize({1024, 768});
        camera->setScaleMode(mode);
        return camera;
    }

    static inline std::shared_ptr<Layer> keepAlive;
};

// The reciprocal of the projection's x scale is the visible half-width, e.g. m[0] = 1/512 gives
// 512.
float projectionHalfWidth(const Camera& camera)
{
    return 1.0F / camera.getProjection().m[0];
}
} // namespace

TEST_F(CameraTest, ScaleModesFitTheDesignSizeIntoTheWindow)
{
    struct Case
    {
        float width, height;
        ScaleMode mode;
        Vector2 scale;
        float halfWidth;
    };
    // Against 1024 x 768 in a 1280 x 600 window, SHOW_ALL takes the smaller ratio 600/768 =
    // 0.78125, so 1280 / 0.78125 / 2 = 819.2; NO_BORDER takes the larger ratio 1280/1024 = 1.25,
    // giving 512; NO_SCALE shows the window's own 640.
    const Case cases[] = {
        {800, 600, ScaleMode::SHOW_ALL, {0.78125F, 0.78125F}, 512},
        {1280, 600, ScaleMode::SHOW_ALL, {0.78125F, 0.78125F}, 819.2F},
        {1280, 600, ScaleMode::NO_BORDER, {1.25F, 1.25F}, 512},
        {1280, 600, ScaleMode::EXACT_FIT, {1.25F, 0.78125F}, 512},
        {1280, 600, ScaleMode::NO_SCALE, {1, 1}, 640},
    };
    for (const auto& c : cases)
    {
        const auto camera = cameraFor(c.width, c.height, c.mode);
        EXPECT_FLOAT_EQ(camera->getContentScale().x, c.scale.x);
        EXPECT_FLOAT_EQ(camera->getContentScale().y, c.scale.y);
        EXPECT_NEAR(projectionHalfWidth(*camera), c.halfWidth, 1e-3F);
        theEngine().end();
    }
}

TEST_F(CameraTest, ZeroSizedRendererKeepsTheProjection)
{
    const auto camera = cameraFor(800, 600, ScaleMode::SHOW_ALL);
    const Matrix4 before = camera->getProjection();
    // A zero size must keep the earlier projection instead of replacing it.
    theEngine().getRenderer()->setSize({0, 0});
    camera->updateProjection();
    EXPECT_EQ(camera->getProjection(), before);
}

TEST_F(CameraTest, ScreenAndWorldConversionsFollowPositionAndZoom)
{
    const auto camera = cameraFor(800, 600, ScaleMode::NO_SCALE);
    // With a zero design size, the 800 x 600 window shows 400 units on each side of the centre at
    // zoom 1.
    camera->setDesignSize({0, 0});
    camera->setPosition({100, 50});
    const Vector2 centre = camera->convertScreenToWorld({0, 0});
    EXPECT_NEAR(centre.x, 100, 1e-3F);
    EXPECT_NEAR(centre.y, 50, 1e-3F);

    camera->setZoom(2);
    const Vector2 corner = camera->convertScreenToWorld({1, 1}); // 400 px right of centre = 200 units
    EXPECT_NEAR(corner.x, 300, 1e-3F);
    EXPECT_NEAR(corner.y, 200, 1e-3F);
    // The cached view-projection notices the move even when the transform was refreshed elsewhere.
    const Vector2 screen = camera->convertWorldToScreen({300, 200, 0});
    // World-to-screen answers in window pixels, so screen point (1, 1) comes back as the far
    // corner (800, 600).
    EXPECT_NEAR(screen.x, 800, 1e-2F);
    EXPECT_NEAR(screen.y, 600, 1e-2F);
}
