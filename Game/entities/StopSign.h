#pragma once

#include "entities/Object.h"

namespace Grimvale
{
// A sign that clears the moving flag of the runners touching it. Runners step after the level's
// entities and set the flag again first thing, so the sign changes nothing in play; it stays so,
// since levels and replays recorded with it must keep playing the same.
class StopSign : public Object
{
public:
    static std::shared_ptr<StopSign> create(uint32_t id,
                                            const std::shared_ptr<const ObjectDefinition>& definition,
                                            const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<StopSign>(id, definition, scene);
    }

    StopSign(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
             const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, true, scene)
    {
    }

    void update(float step) override;
};
} // namespace Grimvale
