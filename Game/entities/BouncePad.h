#pragma once

#include "entities/Object.h"

namespace tessel::scene
{
class ParticleSystem;
}

namespace Grimvale
{
// A pad that turns a jump started on it into a jump twice as fast (the runner does the jump).
class BouncePad : public Object
{
public:
    static std::shared_ptr<BouncePad> create(uint32_t id,
                                             const std::shared_ptr<const ObjectDefinition>& definition,
                                             const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<BouncePad>(id, definition, scene);
    }

    BouncePad(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
              const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, true, scene)
    {
    }

    void update(float step) override;
    bool init() override;

    virtual void trigger();

private:
    std::shared_ptr<tessel::scene::ParticleSystem> particles;
};
} // namespace Grimvale
