#include "entities/StopSign.h"

#include "entities/Player.h"
#include "physics/Body.h"

namespace Grimvale
{
void StopSign::update(float step)
{
    Object::update(step);
    if (!body)
        return;
    for (std::size_t i = 0; i < body->contacts.size(); ++i)
    {
        const auto owner = ownerEntity(*body->contacts[i].other);
        if (owner && owner->getKind() == EntityKind::PLAYER)
        {
            auto& player = static_cast<Player&>(*owner);
            if (player.isMoving())
                player.setMoving(false);
        }
    }
}
} // namespace Grimvale
