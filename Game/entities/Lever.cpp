/*
 * Drives a lever through three states: untouched, triggered and done. While untouched, update
 * polls the body's contacts, and the first player or enemy calls trigger. Trigger plays the pull
 * animation, hides the idle sparkles and sends the trail moving toward the connected entity with
 * its travel sound. Later updates wait for that move to stop running, then mark the lever done and
 * activate the target. Reset returns all of this to the untouched state.
 */
#include "entities/Lever.h"

#include "entities/Effects.h"
#include "entities/TouchedEntities.h"
#include "physics/Body.h"
#include "sound/SoundEvents.h"
#include "tessel/scene/Move.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"

#include <cmath>

namespace Grimvale
{
namespace
{
constexpr float EFFECT_Z = -100.0F;
constexpr float PULL_FRAME_TIME = 0.025F;

// A zero scale component gives a zero factor rather than a division by zero, so the offset along
// that axis collapses to zero.
float inverseScale(float factor)
{
    return factor != 0.0F ? 1.0F / factor : 0.0F;
}
} // namespace

Lever::~Lever()
{
    effects::stop(travelSound, true);
    effects::release(pullSound);
    effects::release(travelSound);
}

bool Lever::init()
{
    if (!Object::init())
        return false;
    sparkles = effects::makeParticles("lever_sparkles.json");
    sparkles->setPosition(tessel::Vector2(0.0F, -20.0F));
    sparkles->setZ(EFFECT_Z);
    addChild(sparkles);
    trail = effects::makeParticles("trigger_sparkles.json", false);
    trail->setZ(EFFECT_Z);
    trail->setVisible(false);
    addChild(trail);
    // A lever without its sounds still works; the sound calls then do nothing.
    pullSound = effects::makeSound(SoundEvents::LEVER_PULLED);
    travelSound = effects::makeSound(SoundEvents::LEVER_TRAIL);
    return true;
}

void Lever::update(float step)
{
    Object::update(step);
    if (!triggered)
    {
        // Without a body no contacts can be read, so such a lever is never triggered by touch.
        if (!body)
            return;
        forEachTouchedEntity(*body,
                             [this](const Contact&, const std::shared_ptr<Entity>& owner)
                             {
                                 if (owner->getKind() == EntityKind::PLAYER ||
                                     owner->getKind() == EntityKind::ENEMY)
                                     trigger();
                                 return true;
                             });
        return;
    }
    const auto flight = trail->getAnimation();
    // The end of the trail's Move marks its arrival; done keeps the target from being activated
    // twice.
    if (!done && flight && !flight->isRunning())
    {
        trail->stop();
        done = true;
        if (const auto target = getConnectedEntity())
        {
            target->activate();
            effects::stop(travelSound, false);
        }
    }
}

void Lever::trigger()
{
    // Contacts that go on in later updates return here, so the pull sound and animation start once
    // until reset.
    if (triggered || done)
        return;
    triggered = true;
    effects::start(pullSound);
    if (const auto target = getConnectedEntity())
    {
        // The target's place in this lever's own coordinates: undo the rotation, then the scale.
        const tessel::Vector2 apart = target->Node::getPosition() - Node::getPosition();
        const float rotation = getRotation();
        const tessel::Vector2 turned(std::cos(rotation) * apart.x - std::sin(rotation) * apart.y,
                                     std::sin(rotation) * apart.x + std::cos(rotation) * apart.y);
        const tessel::Vector2& nodeScale = Node::getScale();
        const tessel::Vector2 offset(turned.x * inverseScale(nodeScale.x),
                                     turned.y * inverseScale(nodeScale.y));
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        trail->setVisible(true);
        trail->resume();
        trail->animate(std::make_shared<tessel::scene::Move>(distance / TRAIL_SPEED, offset, true));
        effects::start(travelSound);
    }
    playAnimationOnce(PULL_FRAME_TIME);
    sparkles->setVisible(false);
}

void Lever::reset()
{
    Object::reset();
    triggered = false;
    done = false;
    sparkles->setVisible(true);
    // The trail goes back to the lever's origin and loses its Move, so a later trigger starts a
    // fresh flight from the lever.
    trail->setPosition(tessel::Vector2());
    trail->stopAnimation();
    trail->removeAnimation();
    trail->setVisible(false);
    effects::stop(travelSound, true);
}
} // namespace Grimvale
