/*
 * Clears the moving flag of every runner touching the sign during the sign's step; Player::update
 * sets moving back to true before it reads its own contacts.
 */
#include "entities/StopSign.h"

#include "entities/Player.h"
#include "entities/TouchedEntities.h"
#include "physics/Body.h"

namespace Grimvale
{
void StopSign::update(float step)
{
    Object::update(step);
    if (!body)
        return;
    forEachTouchedEntity(*body,
                         [](const Contact&, const std::shared_ptr<Entity>& owner)
                         {
                             if (owner->getKind() == EntityKind::PLAYER)
                             {
                                 auto& player = static_cast<Player&>(*owner);
                                 if (player.isMoving())
                                     player.setMoving(false);
                             }
                             return true;
                         });
}
} // namespace Grimvale
