#pragma once

#include "entities/Object.h"

#include <vector>

namespace Grimvale
{
class Player;
}

namespace Grimvale
{
// One end of a pair of portals: a runner touching it arrives at the linked portal, which keeps it
// from being sent straight back until it has left.
class Portal : public Object
{
public:
    static std::shared_ptr<Portal> create(uint32_t id,
                                          const std::shared_ptr<const ObjectDefinition>& definition,
                                          const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<Portal>(id, definition, scene);
    }

    Portal(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
           const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, true, scene)
    {
    }

    void update(float step) override;
    void setConnectedEntity(const std::shared_ptr<Entity>& entity) override;

    // The runner appears here, facing the way this portal faces.
    void receive(const std::shared_ptr<Player>& player);
    std::shared_ptr<Portal> getLinkedPortal() const { return linkedPortal.lock(); }
    const std::vector<std::shared_ptr<Player>>& getArrivals() const { return arrivals; }

private:
    std::weak_ptr<Portal> linkedPortal;
    std::vector<std::shared_ptr<Player>> arrivals;
};
} // namespace Grimvale
