#pragma once

#include "entities/Object.h"

namespace Grimvale
{
// A sign that turns runners and walkers going the other way.
class Arrow : public Object
{
public:
    static std::shared_ptr<Arrow> create(uint32_t id,
                                         const std::shared_ptr<const ObjectDefinition>& definition,
                                         const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<Arrow>(id, definition, scene);
    }

    Arrow(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
          const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, true, scene)
    {
    }

    void update(float step) override;

    // Where it sends things: 0 left when mirrored, else 2 right.
    int32_t getDirection() const;
};
} // namespace Grimvale
