#pragma once

#include "entities/Object.h"

namespace Grimvale
{
// Something a runner picks up (it hides it and switches its body off); back on a level restart.
class Item : public Object
{
public:
    static std::shared_ptr<Item> create(uint32_t id,
                                        const std::shared_ptr<const ObjectDefinition>& definition,
                                        const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<Item>(id, definition, scene);
    }

    Item(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
         const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, true, scene)
    {
    }
};
} // namespace Grimvale
