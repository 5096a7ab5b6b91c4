/*
 * A turning sign. Each step it checks what its body touches and turns any player or enemy that
 * faces away from its own direction, playing its turn animation when it does.
 */
#include "entities/Arrow.h"

#include "entities/Direction.h"
#include "entities/Enemy.h"
#include "entities/Player.h"
#include "entities/TouchedEntities.h"
#include "physics/Body.h"

namespace Grimvale
{
namespace
{
constexpr float TURN_FRAME_TIME = 0.04F;
} // namespace

int32_t Arrow::getDirection() const
{
    // Mirroring decides the direction: flipped sends things left (0), otherwise right (2).
    return isFlippedX() ? DIRECTION_LEFT : DIRECTION_RIGHT;
}

void Arrow::update(float step)
{
    Object::update(step);
    if (body)
    {
        const int32_t direction = getDirection();
        forEachTouchedEntity(*body,
                             [this, direction](const Contact&, const std::shared_ptr<Entity>& owner)
                             {
                                 // The kind decides the static casts: a PLAYER owner is treated as
                                 // a Player and an ENEMY owner as an Enemy.
                                 if (owner->getKind() == EntityKind::PLAYER)
                                 {
                                     auto& player = static_cast<Player&>(*owner);
                                     // Anything already facing this way is skipped, so the
                                     // animation plays only on an actual turn, not on every step
                                     // of contact.
                                     if (player.getDirection() == direction)
                                         return true;
                                     player.setDirection(direction);
                                     playAnimationOnce(TURN_FRAME_TIME);
                                 }
                                 else if (owner->getKind() == EntityKind::ENEMY)
                                 {
                                     auto& enemy = static_cast<Enemy&>(*owner);
                                     if (enemy.getDirection() == direction)
                                         return true;
                                     // Enemies turn through turn(), while players only have their
                                     // direction set.
                                     enemy.turn(direction);
                                     playAnimationOnce(TURN_FRAME_TIME);
                                 }
                                 return true;
                             });
    }
    // Runs every step, also when the arrow has no body.
    restoreStillPicture();
}
} // namespace Grimvale
