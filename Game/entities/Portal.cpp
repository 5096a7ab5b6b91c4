#include "entities/Portal.h"

#include "entities/Player.h"
#include "level/LevelFile.h"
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
    if (object && object->getDefinition()->type == OBJECT_TYPE_PORTAL)
        linkedPortal = std::static_pointer_cast<Portal>(object);
}

void Portal::update(float step)
{
    Object::update(step);
    const auto linked = linkedPortal.lock();
    if (linked && body)
    {
        for (std::size_t i = 0; i < body->contacts.size(); ++i)
        {
            const auto owner = ownerEntity(*body->contacts[i].other);
            if (!owner || owner->getKind() != EntityKind::PLAYER)
                continue;
            const auto player = std::static_pointer_cast<Player>(owner);
            if (std::find(arrivals.begin(), arrivals.end(), player) != arrivals.end())
                continue; // just came through here
            linked->receive(player);
            playAnimationOnce(PORTAL_FRAME_TIME);
        }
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
