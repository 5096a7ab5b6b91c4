/*
 * Carries runners upward inside a wind column; update applies lift to the vertical speed of each
 * live, active runner touching it.
 */
#include "entities/Updraft.h"

#include "entities/Player.h"
#include "entities/TouchedEntities.h"
#include "physics/Body.h"
#include "physics/Physics.h"
#include "tessel/scene/Sprite.h"

#include <algorithm>

namespace Grimvale
{
float Updraft::lift(float speed, float step, float gravity)
{
    // The share is capped at 1, so a long step lands exactly on RISE_SPEED: at 1/60 s the share is
    // 0.2, so a speed of -1 becomes -0.56 before the gravity term.
    const float pull = std::min(PULL * step, 1.0F);
    // Subtracting gravity times step cancels the downward change that gravity will add to the
    // speed.
    return speed + (RISE_SPEED - speed) * pull - gravity * step;
}

void Updraft::reset()
{
    Object::reset();
    if (animationSprite)
    {
        // The object reset stops the animation; the wind always blows.
        sprite->setVisible(false);
        animationSprite->setVisible(true);
        animationSprite->play(true, STREAK_FRAME_TIME);
    }
}

void Updraft::update(float step)
{
    Object::update(step);
    if (!body || !physics)
        return;
    const float gravity = physics->getGravity().y;
    forEachTouchedEntity(*body,
                         [step, gravity](const Contact&, const std::shared_ptr<Entity>& owner)
                         {
                             if (owner->getKind() != EntityKind::PLAYER)
                                 return true;
                             const auto& player = static_cast<Player&>(*owner);
                             const auto& runnerBody = player.getBody();
                             // Dead runners and inactive bodies get no lift.
                             if (player.isAlive() && runnerBody && runnerBody->active)
                                 runnerBody->velocity.y = lift(runnerBody->velocity.y, step, gravity);
                             return true;
                         });
}
} // namespace Grimvale
