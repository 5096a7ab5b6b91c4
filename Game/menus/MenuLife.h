#pragma once

#include "tessel/core/UpdateCallback.h"
#include "tessel/math/Vector2.h"
#include "tessel/scene/Node.h"

#include <memory>
#include <vector>

namespace tessel::scene
{
class Layer;
class ParticleSystem;
class Sprite;
} // namespace tessel::scene

namespace Grimvale
{
// What moves over a menu's painted background: stars twinkling in its sky, flames on its torches
// and candles, and the runners idling where they stand. One node, added over the background and
// under the buttons; it runs on the frame's delta only, so fixed-step runs repeat exactly.
class MenuLife : public tessel::scene::Node
{
public:
    struct Star
    {
        tessel::Vector2 position;
        float scale;
    };
    struct Flame
    {
        const char* effect;
        tessel::Vector2 position;
    };
    struct Runner
    {
        const char* sheet;
        tessel::Vector2 feet; // the middle of the soles, in design units
        bool facingLeft;
        float lead; // seconds the breath starts ahead, so two runners do not breathe as one
    };
    struct Scenery
    {
        std::vector<Star> stars;
        std::vector<Flame> flames;
        std::vector<Runner> runners;
    };

    // The life of the main menu's and the level menu's backgrounds (the settings screen shares
    // the latter), added to `layer`; empty without a layer.
    static std::shared_ptr<MenuLife> addToMainMenu(const std::shared_ptr<tessel::scene::Layer>& layer);
    static std::shared_ptr<MenuLife> addToLevelMenu(const std::shared_ptr<tessel::scene::Layer>& layer);

    static const Scenery& mainMenuScenery();
    static const Scenery& levelMenuScenery();
    // A runner's picture is shown at half size over the menus: 60 units high.
    static constexpr float RUNNER_SCALE = 0.5F;

    MenuLife();
    ~MenuLife() override;

    void update(float delta);

    const std::vector<std::shared_ptr<tessel::scene::Sprite>>& getStars() const { return stars; }
    const std::vector<std::shared_ptr<tessel::scene::ParticleSystem>>& getFlames() const { return flames; }
    const std::vector<std::shared_ptr<tessel::scene::Sprite>>& getRunners() const { return runners; }

private:
    static std::shared_ptr<MenuLife> addTo(const std::shared_ptr<tessel::scene::Layer>& layer,
                                           const Scenery& scenery);
    void build(const Scenery& scenery);
    void twinkle();

    std::vector<Star> starTable;
    std::vector<std::shared_ptr<tessel::scene::Sprite>> stars;
    std::vector<std::shared_ptr<tessel::scene::ParticleSystem>> flames;
    std::vector<std::shared_ptr<tessel::scene::Sprite>> runners;
    float elapsed = 0.0F;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
};
} // namespace Grimvale
