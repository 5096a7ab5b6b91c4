/*
 * Implements the finish marker. init makes its sensor and waiting sparkles, update checks the
 * sensor's contacts for players, and reach replaces the sparkles with a burning fire, once.
 */
#include "entities/FinishPoint.h"

#include "entities/Effects.h"
#include "entities/GameWorld.h"
#include "entities/Player.h"
#include "entities/TouchedEntities.h"
#include "physics/Body.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"

namespace Grimvale
{
namespace
{
constexpr float EFFECT_Z = -100.0F;
constexpr float FIRE_Z = 5.0F;
constexpr float FIRE_FRAME_TIME = 0.05F;
} // namespace

std::shared_ptr<FinishPoint> FinishPoint::create(uint32_t id, const std::weak_ptr<GameWorld>& scene)
{
    auto finishPoint = std::make_shared<FinishPoint>(id, scene);
    // Null when the sensor cannot be made.
    return finishPoint->init() ? finishPoint : nullptr;
}

FinishPoint::FinishPoint(uint32_t id, const std::weak_ptr<GameWorld>& scene)
    : Marker(id, EntityKind::FINISH_POINT, scene)
{
}

bool FinishPoint::init()
{
    if (!makeSensor())
        return false;
    finishSparkles = effects::makeParticles("finish_sparkles.json");
    finishSparkles->setPosition(tessel::Vector2(0.0F, 30.0F));
    finishSparkles->setZ(EFFECT_Z);
    addChild(finishSparkles);
    return true;
}

void FinishPoint::update(float step)
{
    Entity::update(step);
    // Once it is reached, contacts are no longer checked.
    if (reached || !body)
        return;
    // Every runner touching it in this step is caught, not only the first.
    forEachTouchedEntity(*body,
                         [this](const Contact&, const std::shared_ptr<Entity>& owner)
                         {
                             // Other entities are ignored, and returning true keeps the walk
                             // going.
                             if (owner->getKind() != EntityKind::PLAYER)
                                 return true;
                             static_cast<Player&>(*owner).setPetrified();
                             // reach acts only once, but finish is called for each player touching
                             // it in that step.
                             reach();
                             if (const auto world = getScene())
                                 world->finish();
                             return true;
                         });
}

void FinishPoint::reach()
{
    if (reached)
        return;
    reached = true;
    // Effects never returns an empty sprite, so the fire is placed even when its picture is
    // missing.
    auto fire = effects::makeSprite("fire.json");
    fire->setZ(FIRE_Z);
    fire->play(true, FIRE_FRAME_TIME);
    addChild(fire);
    auto fireSparkles = effects::makeParticles("fire-sparkles.json");
    fireSparkles->setPosition(tessel::Vector2(0.0F, 10.0F));
    fireSparkles->setZ(FIRE_Z);
    addChild(fireSparkles);
    // The waiting sparkles stop emitting when the fire starts.
    finishSparkles->stop();
}
} // namespace Grimvale
