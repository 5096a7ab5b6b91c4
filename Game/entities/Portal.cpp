/*
 * Moves runners between two linked portals. setConnectedEntity records the partner when the
 * connected object has the portal type. Each update hands every touching runner not in arrivals to
 * the partner's receive, which places it there and adds it to the partner's arrivals. A runner
 * leaves arrivals only once its body no longer overlaps the portal's shape, so it cannot bounce
 * straight back.
 */
#include "entities/Portal.h"

#include "entities/Direction.h"
#include "entities/ObjectKinds.h"
#include "entities/Player.h"
#include "entities/TouchedEntities.h"
#include "physics/Body.h"
#include "physics/Collision.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
constexpr float PORTAL_FRAME_TIME = 0.1F;
} // namespace

void Portal::setConnectedEntity(const std::shared_ptr<Entity>& entity)
{
    Object::setConnectedEntity(entity);
    const auto object = std::dynamic_pointer_cast<Object>(entity);
    // The cast relies on every object of the portal type being built as a Portal.
    if (object && object->getDefinition()->type == OBJECT_TYPE_PORTAL)
        linkedPortal = std::static_pointer_cast<Portal>(object);
}

void Portal::update(float step)
{
    Object::update(step);
    const auto linked = linkedPortal.lock();
    if (linked && body)
    {
        forEachTouchedEntity(*body,
                             [this, &linked](const Contact&, const std::shared_ptr<Entity>& owner)
                             {
                                 if (owner->getKind() != EntityKind::PLAYER)
                                     return true;
                                 const auto player = std::static_pointer_cast<Player>(owner);
                                 if (std::find(arrivals.begin(), arrivals.end(), player) != arrivals.end())
                                     return true; // just came through here
                                 // The runner is moved before the partner's own update, so its
                                 // overlap there already holds.
                                 linked->receive(player);
                                 playAnimationOnce(PORTAL_FRAME_TIME);
                                 return true;
                             });
        // Walks backwards so that erasing an entry never skips the next one; the post-decrement
        // test also stops cleanly at size 0.
        for (auto arrival = arrivals.size(); arrival-- > 0;)
        {
            const auto& playerBody = arrivals[arrival]->getBody();
            if (!playerBody || !collision::shapesOverlap(*playerBody, *body))
                arrivals.erase(arrivals.begin() + static_cast<std::ptrdiff_t>(arrival));
        }
    }
    restoreStillPicture();
}

void Portal::receive(const std::shared_ptr<Player>& player)
{
    arrivals.push_back(player);
    player->setDirection(isFlippedX() ? DIRECTION_LEFT : DIRECTION_RIGHT);
    player->setPosition(getPosition());
    playAnimationOnce(PORTAL_FRAME_TIME);
}
} // namespace Grimvale
