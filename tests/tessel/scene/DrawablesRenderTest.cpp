// Sprites, labels and particle systems drawn through the real OpenGL renderer, read back as pixels.
#include "support/GLFixture.h"

#include "support/TestPaths.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/math/MathConstants.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/gl/RendererGL.h"

using namespace tessel;
using testing_support::near;

namespace
{
const Color RED{255, 0, 0};
const Color GREEN{0, 255, 0};
const Color BLUE{0, 0, 255};
const Color WHITE{255, 255, 255};
const Color CLEAR{20, 40, 60, 255};

class DrawablesRenderTest : public testing_support::GLFixture
{
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        renderer().setClearColor(CLEAR);
        // Without a design size the camera shows window pixels, origin in the middle, y up.
        scene = std::make_shared<scene::Scene>();
        layer = scene::Layer::create();
        scene->addLayer(layer);
    }

    void drawScene()
    {
        renderer().clear();
        scene->draw();
    }

    // An 8 x 8 picture in four flat quadrants: red top-left, green top-right, blue bottom-left, white
    // bottom-right.
    std::shared_ptr<scene::Sprite> quadrantSprite()
    {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const Color& c = y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        auto sprite = scene::Sprite::createFromFile(writePng("quadrants.png", 8, 8, pixels));
        sprite->setScale({20, 20});     // 160 x 160 pixels
        sprite->setPosition({100, 50}); // centred on window pixel (500, 250), rows from the top
        layer->addChild(sprite);
        return sprite;
    }

    void expectQuadrants(const Color& topLeft, const Color& topRight, const Color& bottomLeft,
                         const Color& bottomRight)
    {
        EXPECT_TRUE(near(pixel(460, 210), topLeft)) << "top left";
        EXPECT_TRUE(near(pixel(540, 210), topRight)) << "top right";
        EXPECT_TRUE(near(pixel(460, 290), bottomLeft)) << "bottom left";
        EXPECT_TRUE(near(pixel(540, 290), bottomRight)) << "bottom right";
    }

    std::shared_ptr<scene::Scene> scene;
    std::shared_ptr<scene::Layer> layer;
};
} // namespace

TEST_F(DrawablesRenderTest, SpriteLandsWhereItsTransformSays)
{
    auto sprite = quadrantSprite();
    drawScene();
    expectQuadrants(RED, GREEN, BLUE, WHITE);
    EXPECT_TRUE(near(pixel(500 - 90, 250), CLEAR)) << "left of the sprite";

    sprite->setFlipX(true);
    drawScene();
    expectQuadrants(GREEN, RED, WHITE, BLUE);

    sprite->setFlipX(false);
    sprite->setRotation(PI / 2); // clockwise: the top-left corner turns to the top-right
    drawScene();
    expectQuadrants(BLUE, RED, WHITE, GREEN);
}

TEST_F(DrawablesRenderTest, SpriteTintAndOpacityBlendOverTheBackground)
{
    auto sprite = quadrantSprite();
    sprite->setColor(Color(128, 128, 128, 255));
    drawScene();
    expectQuadrants(Color(128, 0, 0), Color(0, 128, 0), Color(0, 0, 128), Color(128, 128, 128));

    sprite->setColor(Color::WHITE);
    sprite->setOpacity(0.5F);
    drawScene();
    // Half of red over half of the clear colour; the target keeps the source's alpha.
    EXPECT_TRUE(near(pixel(460, 210), Color(137, 20, 30, 127), 3));
}

TEST_F(DrawablesRenderTest, LabelDrawsItsGlyphsAroundItsAnchor)
{
    theEngine().getFileSystem()->addResourcePath(testing_support::testDataFolder() + "/fonts");
    auto label = gui::Label::create("hiero.fnt", "HELLO", Vector2(0.5F, 0.5F));
    ASSERT_TRUE(label);
    layer->addChild(label);
    drawScene();
    // Centred on the window's middle: glyph pixels there, none far to the side.
    EXPECT_GT(pixelsUnlike(CLEAR, 300, 280, 500, 320), 100);
    EXPECT_EQ(pixelsUnlike(CLEAR, 0, 0, 200, 200), 0);
    EXPECT_EQ(pixelsUnlike(CLEAR, 600, 400, 800, 600), 0);
}

TEST_F(DrawablesRenderTest, ParticlesAppearAroundTheirEmitter)
{
    theEngine().getFileSystem()->addResourcePath(testing_support::resourcesFolder());
    auto particles = scene::ParticleSystem::createFromFile("fire-sparkles.json");
    ASSERT_TRUE(particles);
    particles->setPosition({-200, 0});
    layer->addChild(particles);
    for (int step = 0; step < 30; ++step)
        particles->update(1.0F / 60.0F);
    ASSERT_GT(particles->getParticleCount(), 0U);
    drawScene();
    EXPECT_GT(pixelsUnlike(CLEAR, 100, 200, 300, 400), 0);
    EXPECT_EQ(pixelsUnlike(CLEAR, 600, 0, 800, 200), 0);
}
