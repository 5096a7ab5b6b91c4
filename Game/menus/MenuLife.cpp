#include "menus/MenuLife.h"

#include "entities/Effects.h"
#include "tessel/engine/Engine.h"
#include "tessel/math/Color.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"

#include <cmath>

namespace Grimvale
{
namespace
{
constexpr float TWO_PI = 6.2831853F;
const char* const STAR_PICTURE = "sparkles.png";
// Pale and a little warm, like the painted stars the sprites sit among.
const tessel::Color STAR_TINT(255, 246, 220, 255);
constexpr float STAR_DIM = 0.25F;
constexpr float RUNNER_FRAME_TIME = 0.25F;
const char* const TORCH = "torch_flame.json";
const char* const CANDLE = "candle_flame.json";

float fraction(float value)
{
    return value - std::floor(value);
}

// Each star its own period and phase, spread by the golden ratio so no two keep step.
float brightness(std::size_t index, float time)
{
    const auto i = static_cast<float>(index);
    const float period = 2.4F + 1.6F * fraction(i * 0.381966F);
    const float phase = fraction(i * 0.618034F);
    return 0.5F + 0.5F * std::sin(TWO_PI * (time / period + phase));
}
} // namespace

const MenuLife::Scenery& MenuLife::mainMenuScenery()
{
    // main_menu.png is painted at 2 units a logical pixel: x = 2 (px - 256), y = 2 (192 - py).
    static const Scenery scenery{
        // Above the title, beside the moon, and in the open sky between the title and the hills.
        {{{-470.0F, 330.0F}, 0.40F},
         {{-290.0F, 362.0F}, 0.32F},
         {{-60.0F, 366.0F}, 0.36F},
         {{170.0F, 360.0F}, 0.30F},
         {{330.0F, 352.0F}, 0.38F},
         {{470.0F, 340.0F}, 0.32F},
         {{-410.0F, 250.0F}, 0.34F},
         {{-455.0F, 175.0F}, 0.38F},
         {{-260.0F, 175.0F}, 0.30F},
         {{-215.0F, 95.0F}, 0.40F},
         {{-120.0F, 145.0F}, 0.32F},
         {{-40.0F, 75.0F}, 0.42F},
         {{60.0F, 135.0F}, 0.34F},
         {{150.0F, 80.0F}, 0.30F},
         {{235.0F, 150.0F}, 0.40F},
         {{300.0F, 60.0F}, 0.32F},
         {{-330.0F, 40.0F}, 0.34F},
         {{-160.0F, 25.0F}, 0.28F}},
        // The fires at the standing stones, then the candles at the corners of Play's slab.
        {{TORCH, {124.0F, -200.0F}},
         {TORCH, {198.0F, -200.0F}},
         {CANDLE, {-146.0F, -256.0F}},
         {CANDLE, {150.0F, -256.0F}}},
        // On the cliff at the left, back to back, looking out both ways; the soles on its outline.
        {{"idle.json", {-338.0F, -206.0F}, false, 0.0F},
         {"idle_green.json", {-390.0F, -202.0F}, true, 0.6F}}};
    return scenery;
}

const MenuLife::Scenery& MenuLife::levelMenuScenery()
{
    // level_menu.png is painted at 4 units a logical pixel: x = 4 (px - 128), y = 4 (96 - py).
    // The stars keep to the strip above the buttons, out of reach of the focus glow around the top
    // row and clear of the settings screen's title.
    static const Scenery scenery{{{{-385.0F, 350.0F}, 0.30F},
                                  {{-305.0F, 341.0F}, 0.38F},
                                  {{-230.0F, 366.0F}, 0.28F},
                                  {{-155.0F, 345.0F}, 0.34F},
                                  {{-80.0F, 370.0F}, 0.28F},
                                  {{-10.0F, 343.0F}, 0.36F},
                                  {{70.0F, 365.0F}, 0.30F},
                                  {{145.0F, 342.0F}, 0.38F},
                                  {{215.0F, 370.0F}, 0.28F},
                                  {{285.0F, 346.0F}, 0.34F},
                                  {{350.0F, 368.0F}, 0.26F},
                                  {{405.0F, 345.0F}, 0.30F}},
                                 // The torches at both edges, where their cups hold the flames.
                                 {{TORCH, {-448.0F, -218.0F}}, {TORCH, {448.0F, -218.0F}}},
                                 // On the grass of the stone floor, beside Back.
                                 {{"idle_green.json", {-130.0F, -340.0F}, false, 0.3F}}};
    return scenery;
}

std::shared_ptr<MenuLife> MenuLife::addToMainMenu(const std::shared_ptr<tessel::scene::Layer>& layer)
{
    return addTo(layer, mainMenuScenery());
}

std::shared_ptr<MenuLife> MenuLife::addToLevelMenu(const std::shared_ptr<tessel::scene::Layer>& layer)
{
    return addTo(layer, levelMenuScenery());
}

std::shared_ptr<MenuLife> MenuLife::addTo(const std::shared_ptr<tessel::scene::Layer>& layer,
                                          const Scenery& scenery)
{
    if (!layer)
        return nullptr;
    auto life = std::make_shared<MenuLife>();
    // In the layer first: particle systems emit only once they are in one.
    layer->addChild(life);
    life->build(scenery);
    return life;
}

MenuLife::MenuLife() : updateCallback(std::make_shared<tessel::UpdateCallback>())
{
    setPickable(false);
    updateCallback->callback = [this](float delta) { update(delta); };
    tessel::theEngine().addUpdateCallback(updateCallback);
}

MenuLife::~MenuLife()
{
    tessel::theEngine().removeUpdateCallback(updateCallback);
}

void MenuLife::build(const Scenery& scenery)
{
    starTable = scenery.stars;
    for (const auto& star : scenery.stars)
    {
        auto sprite = effects::makeSprite(STAR_PICTURE);
        sprite->setPosition(star.position);
        sprite->setColor(STAR_TINT);
        sprite->setPickable(false);
        addChild(sprite);
        stars.push_back(sprite);
    }
    for (const auto& flame : scenery.flames)
    {
        auto particles = effects::makeParticles(flame.effect);
        particles->setPosition(flame.position);
        particles->setPickable(false);
        addChild(particles);
        flames.push_back(particles);
    }
    for (const auto& runner : scenery.runners)
    {
        auto sprite = effects::makeSprite(runner.sheet);
        sprite->setScale(tessel::Vector2(RUNNER_SCALE, RUNNER_SCALE));
        sprite->setFlipX(runner.facingLeft);
        // The picture's centre is its origin: half its height above the soles.
        sprite->setPosition(runner.feet +
                            tessel::Vector2(0.0F, sprite->getSize().height * RUNNER_SCALE / 2.0F));
        sprite->setPickable(false);
        sprite->play(true, RUNNER_FRAME_TIME);
        sprite->update(runner.lead);
        addChild(sprite);
        runners.push_back(sprite);
    }
    twinkle();
}

void MenuLife::update(float delta)
{
    elapsed += delta;
    twinkle();
}

void MenuLife::twinkle()
{
    for (std::size_t i = 0; i < stars.size(); ++i)
    {
        const float light = brightness(i, elapsed);
        const float scale = starTable[i].scale * (0.75F + 0.35F * light);
        stars[i]->setOpacity(STAR_DIM + (1.0F - STAR_DIM) * light);
        stars[i]->setScale(tessel::Vector2(scale, scale));
    }
}
} // namespace Grimvale
