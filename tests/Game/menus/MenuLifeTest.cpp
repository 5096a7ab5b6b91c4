/*
 * Checks the animated MenuLife node that the main, level and settings menus place over their
 * backgrounds: twinkling stars, particle flames at the torches, and breathing runners. For each
 * MenuCase the fixture builds the menu, makes it the current scene and picks the MenuLife out of
 * the first layer's children. Background loads the menu's background picture and maps design
 * positions to pixels. The tests use it to check that stars sit in painted night, that flames rise
 * where no flame is painted, and that runners stand on ground with night above them. Frames
 * advance by running the engine once per frame.
 */
#include "menus/MenuLife.h"
#include "level/LevelDefinition.h"
#include "menus/LevelMenu.h"
#include "menus/MainMenu.h"
#include "menus/SettingsMenu.h"
#include "support/EngineFixture.h"
#include "support/TestWorld.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace Grimvale;
using tessel::Vector2;

namespace
{
struct MenuCase
{
    const char* name;
    std::function<std::shared_ptr<tessel::scene::Scene>()> make;
    const char* background;
    float unitsPerPixel; // how the menu draws its background: main_menu.png at half size
};

// The LevelMenu case is given seven definitions, 001.lvl to 007.lvl, so that all seven buttons
// exist.
const MenuCase MENUS[] = {
    {"MainMenu", [] { return MainMenu::create(); }, "main_menu.png", 0.5F},
    {"LevelMenu",
     []
     {
         // All seven buttons, so stars under any of them would show.
         LevelMenu::LevelDefinitions definitions;
         for (int id = 1; id <= 7; ++id)
             definitions.push_back(std::make_shared<LevelDefinition>(
                 id, "00" + std::to_string(id) + ".lvl", "level" + std::to_string(id) + ".png",
                 "level" + std::to_string(id) + "_locked.png"));
         return LevelMenu::create(definitions);
     },
     "level_menu.png", 1.0F},
    {"SettingsMenu", [] { return SettingsMenu::create(); }, "level_menu.png", 1.0F},
};

// Lets gtest print a MenuCase parameter by its name.
void PrintTo(const MenuCase& menu, std::ostream* out)
{
    *out << menu.name;
}

// Channel values from 0 to 255, read from the picture's RGBA bytes.
struct Pixel
{
    int r, g, b, a;
};

// The background picture as the menu lays it out, read by design position.
class Background
{
public:
    // loaded stays false if the picture cannot be read; the tests assert isLoaded before calling
    // at.
    Background(const char* file, float unitsPerPixel) : scale(unitsPerPixel)
    {
        loaded = image.initFromFile(file);
    }

    bool isLoaded() const { return loaded; }

    // The design origin is the centre of the picture, with y pointing up, and dividing by scale
    // turns units into pixels. For example, at scale 0.5, (100, 50) maps to pixel x = 200 +
    // width/2 and y = height/2 - 100. Points beyond the picture are clamped to its border pixels.
    Pixel at(const Vector2& position) const
    {
        const float width = image.getSize().width;
        const float height = image.getSize().height;
        const int x =
            std::clamp(static_cast<int>(position.x / scale + width / 2.0F), 0, static_cast<int>(width) - 1);
        const int y =
            std::clamp(static_cast<int>(height / 2.0F - position.y / scale), 0, static_cast<int>(height) - 1);
        // Four bytes per pixel in row-major order, so the offset is (y * width + x) * 4.
        const uint8_t* p =
            image.getData().data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    tessel::video::Image image;
    float scale;
    bool loaded = false;
};

// The painted night: blues, never the fire of a flame, a title or a runner's cloak.
bool isNight(const Pixel& p)
{
    // Blue is at least red, and green is at most 8 above blue: (20, 30, 40) counts as night, while
    // (40, 30, 20) does not.
    return p.b >= p.r && p.b + 8 >= p.g;
}

// For example, (230, 150, 60) counts as fire, but a pale (220, 210, 200) does not, because red is
// not more than 60 above blue.
bool isBrightFire(const Pixel& p)
{
    // A flame's yellows and its white-hot heart; not the bone of a candle or the moon.
    return p.r > 200 && p.g > 110 && p.r > p.b + 60;
}

class MenuLifeTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<MenuCase>
{
protected:
    // Game resources are added before the menu is built. life stays null if no MenuLife child is
    // found, and each test asserts on it.
    void SetUp() override
    {
        EngineFixture::SetUp();
        testing_support::addGameResources();
        scene = GetParam().make();
        ASSERT_TRUE(scene);
        tessel::theEngine().getSceneManager()->setScene(scene);
        ASSERT_FALSE(scene->getLayers().empty());
        layer = scene->getLayers().front();
        const auto& children = layer->getChildren();
        // If several MenuLife children were present, the last one would be kept.
        for (const auto& child : children)
            if (const auto found = std::dynamic_pointer_cast<MenuLife>(child))
                life = found;
    }

    // The test's references are dropped and the scene cleared before the engine fixture tears
    // down.
    void TearDown() override
    {
        life.reset();
        layer.reset();
        scene.reset();
        tessel::theEngine().getSceneManager()->setScene(nullptr);
        EngineFixture::TearDown();
    }

    static void runFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            tessel::theEngine().run();
    }

    std::shared_ptr<tessel::scene::Scene> scene;
    std::shared_ptr<tessel::scene::Layer> layer;
    std::shared_ptr<MenuLife> life;
};
} // namespace

TEST_P(MenuLifeTest, LiesJustOverTheBackgroundAndUnderEverythingElse)
{
    ASSERT_TRUE(life);
    const auto& children = layer->getChildren();
    // Index 0 is the background and index 1 is MenuLife, so every later child is drawn above the
    // animation.
    ASSERT_GE(children.size(), 3U);
    EXPECT_TRUE(std::dynamic_pointer_cast<tessel::scene::Sprite>(children[0])) << "the background first";
    EXPECT_EQ(children[1], life);
    EXPECT_FALSE(life->getStars().empty());
    EXPECT_FALSE(life->getFlames().empty());
    EXPECT_FALSE(life->getRunners().empty());
}

TEST_P(MenuLifeTest, StarsTwinkleOutOfStepInTheOpenSky)
{
    ASSERT_TRUE(life);
    const auto& stars = life->getStars();
    ASSERT_GE(stars.size(), 12U);
    std::vector<float> before;
    for (const auto& star : stars)
        before.push_back(star->getOpacity());
    // After 60 frames each star's opacity must differ from its start by more than 0.02, and the
    // spread across all stars must exceed 0.3.
    runFrames(60);

    float lowest = 1.0F;
    float highest = 0.0F;
    const Background background(GetParam().background, GetParam().unitsPerPixel);
    ASSERT_TRUE(background.isLoaded());
    for (std::size_t i = 0; i < stars.size(); ++i)
    {
        const Vector2 place = stars[i]->getPosition();
        SCOPED_TRACE("star " + std::to_string(i) + " at " + std::to_string(place.x) + ", " +
                     std::to_string(place.y));
        const float opacity = stars[i]->getOpacity();
        EXPECT_GT(std::abs(opacity - before[i]), 0.02F) << "a second on, every star has changed";
        lowest = std::min(lowest, opacity);
        highest = std::max(highest, opacity);
        // Its picture's reach (8 units around at most) in the painted sky, and clear of every other
        // node: buttons, labels, the runners.
        for (const Vector2 corner :
             {Vector2(-8, -8), Vector2(8, -8), Vector2(-8, 8), Vector2(8, 8), Vector2()})
        {
            EXPECT_TRUE(isNight(background.at(place + corner))) << "corner " << corner.x << ", " << corner.y;
            // Starts at index 2 to skip the background and the MenuLife node itself.
            for (std::size_t n = 2; n < layer->getChildren().size(); ++n)
                EXPECT_FALSE(layer->getChildren()[n]->containsWorldPoint(place + corner))
                    << "under node " << n;
            for (const auto& runner : life->getRunners())
                EXPECT_FALSE(runner->containsWorldPoint(place + corner));
        }
    }
    EXPECT_GT(highest - lowest, 0.3F) << "the stars are out of step";
}

TEST_P(MenuLifeTest, FlamesBurnFromTheTorchesWithoutAPaintedFlame)
{
    ASSERT_TRUE(life);
    runFrames(30);
    const Background background(GetParam().background, GetParam().unitsPerPixel);
    ASSERT_TRUE(background.isLoaded());
    for (const auto& flame : life->getFlames())
    {
        const Vector2 place = flame->getPosition();
        SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
        // After 30 frames each flame must have more than three particles, and their mean y must
        // lie above the emitter.
        ASSERT_GT(flame->getParticleCount(), 3U);
        float sum = 0.0F;
        for (uint32_t i = 0; i < flame->getParticleCount(); ++i)
            sum += flame->getParticles()[i].position.y;
        EXPECT_GT(sum / static_cast<float>(flame->getParticleCount()), place.y) << "flames rise";
        // Above the cup the picture holds only the glow: a painted flame would show through.
        for (float up = 0.0F; up <= 40.0F; up += 2.0F)
            for (float across = -10.0F; across <= 10.0F; across += 2.0F)
                EXPECT_FALSE(isBrightFire(background.at(place + Vector2(across, up))))
                    << "painted flame at " << across << ", " << up;
    }
}

TEST_P(MenuLifeTest, RunnersStandOnTheGroundAndBreathe)
{
    ASSERT_TRUE(life);
    const Background background(GetParam().background, GetParam().unitsPerPixel);
    ASSERT_TRUE(background.isLoaded());
    std::vector<Vector2> places;
    std::vector<uint32_t> firstFrames;
    for (const auto& runner : life->getRunners())
    {
        ASSERT_EQ(runner->getSize().height, 120.0F);
        places.push_back(runner->getPosition());
        firstFrames.push_back(runner->getCurrentFrame());
        // Half the runner's drawn height; the feet are taken as its position minus this, so the
        // position is treated as the sprite's centre. For example, a 120-unit frame at scale 0.5
        // gives a half of 30.
        const float half = runner->getSize().height * runner->getScale().y / 2.0F;
        const Vector2 feet = runner->getPosition() - Vector2(0.0F, half);
        SCOPED_TRACE(std::to_string(feet.x) + ", " + std::to_string(feet.y));
        // Ground a little under the soles (left, middle and right), open night at head height; and
        // the runner once painted there is gone.
        for (float across : {-6.0F, 0.0F, 6.0F})
            EXPECT_FALSE(isNight(background.at(feet + Vector2(across, -4.0F)))) << "ground under the feet";
        // A 4-unit grid from 20 units above the feet to the top of the figure, and up to 14 units
        // either side.
        for (float up = 20.0F; up <= 2.0F * half; up += 4.0F)
            for (float across = -14.0F; across <= 14.0F; across += 4.0F)
                EXPECT_TRUE(isNight(background.at(feet + Vector2(across, up)))) << across << ", " << up;
    }
    std::vector<bool> breathed(places.size(), false);
    // Over 120 frames each runner must change its animation frame at least once, while its
    // position stays the same on every frame.
    for (int frame = 0; frame < 120; ++frame)
    {
        runFrames(1);
        for (std::size_t i = 0; i < places.size(); ++i)
        {
            breathed[i] = breathed[i] || life->getRunners()[i]->getCurrentFrame() != firstFrames[i];
            EXPECT_EQ(life->getRunners()[i]->getPosition(), places[i]) << "the feet stay put";
        }
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_TRUE(breathed[i]) << "runner " << i;
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuLifeTest, ::testing::ValuesIn(MENUS),
                         [](const ::testing::TestParamInfo<MenuCase>& info)
                         { return std::string(info.param.name); });
