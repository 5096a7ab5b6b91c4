#pragma once

#include "entities/Object.h"

namespace Grimvale
{
// A bat without a body that flaps its animation in a loop whenever it is shown.
class Bat : public Object
{
public:
    static std::shared_ptr<Bat> create(uint32_t id, const std::shared_ptr<const ObjectDefinition>& definition,
                                       const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<Bat>(id, definition, scene);
    }

    Bat(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
        const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, false, scene)
    {
    }

    void reset() override;
};
} // namespace Grimvale
