/*
 * A bounce pad with a particle effect: trigger plays its animation once, and each update restores
 * its still picture.
 */
#include "entities/BouncePad.h"

#include "entities/Effects.h"
#include "tessel/scene/ParticleSystem.h"

namespace Grimvale
{
namespace
{
constexpr float TRIGGER_FRAME_TIME = 0.15F;
} // namespace

bool BouncePad::init()
{
    // The object's own setup must succeed first; if it fails, false is returned before any
    // particles are added.
    if (!Object::init())
        return false;
    particles = effects::makeParticles("bouncepad_particles.json");
    particles->setPosition(tessel::Vector2(0.0F, 50.0F));
    particles->setZ(-100.0F);
    addChild(particles);
    return true;
}

void BouncePad::trigger()
{
    playAnimationOnce(TRIGGER_FRAME_TIME);
}

void BouncePad::update(float step)
{
    Object::update(step);
    restoreStillPicture();
}
} // namespace Grimvale
