/*
 * A checkpoint sensor. init builds the sparkles, the fire, the fire sparkles and the light sound.
 * While the point is unlit, update lights it when a player touches it and reports it to the world.
 * light swaps the idle sparkles for the fire and starts the sound, and nothing here unlights it.
 */
#include "entities/CheckPoint.h"

#include "entities/Effects.h"
#include "entities/GameWorld.h"
#include "entities/TouchedEntities.h"
#include "physics/Body.h"
#include "sound/SoundEvents.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"

namespace Grimvale
{
namespace
{
constexpr float EFFECT_Z = -100.0F;
constexpr float FIRE_FRAME_TIME = 0.05F;
} // namespace

std::shared_ptr<CheckPoint> CheckPoint::create(uint32_t id, int32_t order, int32_t direction,
                                               const std::weak_ptr<GameWorld>& scene)
{
    auto checkPoint = std::make_shared<CheckPoint>(id, order, direction, scene);
    // A failed init yields null rather than a half-built checkpoint.
    return checkPoint->init() ? checkPoint : nullptr;
}

CheckPoint::CheckPoint(uint32_t id, int32_t initOrder, int32_t initDirection,
                       const std::weak_ptr<GameWorld>& scene)
    : Marker(id, EntityKind::CHECK_POINT, scene), order(initOrder), direction(initDirection)
{
}

CheckPoint::~CheckPoint()
{
    // Releases and empties the sound handle; release skips an empty handle.
    effects::release(lightSound);
}

bool CheckPoint::init()
{
    if (!makeSensor())
        return false;
    sparkles = effects::makeParticles("sparkles.json");
    sparkles->setPosition(tessel::Vector2(0.0F, -70.0F));
    sparkles->setZ(EFFECT_Z);
    fire = effects::makeSprite("fire.json");
    fire->setZ(EFFECT_Z);
    fire->setVisible(false);
    fireSparkles = effects::makeParticles("fire-sparkles.json");
    fireSparkles->setPosition(tessel::Vector2(0.0F, 10.0F));
    fireSparkles->setZ(EFFECT_Z);
    fireSparkles->setVisible(false);
    addChild(sparkles);
    addChild(fire);
    addChild(fireSparkles);
    lightSound = effects::makeSound(SoundEvents::CHECKPOINT_LIT);
    // Setup fails when the sound cannot be made, so a built checkpoint always has a sound to
    // start.
    return static_cast<bool>(lightSound);
}

void CheckPoint::update(float step)
{
    Entity::update(step);
    // Once the point is lit, no touch is checked again; without a body there is nothing to read.
    if (lit || !body)
        return;
    forEachTouchedEntity(*body,
                         [this](const Contact&, const std::shared_ptr<Entity>& owner)
                         {
                             if (owner->getKind() != EntityKind::PLAYER)
                                 return true;
                             // lit is read only once per update, so if two players touch in one
                             // step, light runs its effect once but setCheckPoint is called for
                             // each of them.
                             light();
                             if (const auto world = getScene())
                                 world->setCheckPoint(std::static_pointer_cast<CheckPoint>(sharedNode()));
                             return true;
                         });
}

void CheckPoint::light()
{
    // Guards against lighting twice, which would restart the fire and the sound.
    if (lit)
        return;
    lit = true;
    fire->setVisible(true);
    fire->play(true, FIRE_FRAME_TIME);
    fireSparkles->setVisible(true);
    sparkles->setVisible(false);
    effects::start(lightSound);
}
} // namespace Grimvale
