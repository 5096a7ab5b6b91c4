#pragma once

#include "entities/Object.h"

namespace tessel::scene
{
class ParticleSystem;
}

namespace Grimvale
{
// A lever pulled by the first runner or walker that touches it: a trail of sparks flies to the
// connected entity and activates it on arrival.
class Lever : public Object
{
public:
    static std::shared_ptr<Lever> create(uint32_t id,
                                         const std::shared_ptr<const ObjectDefinition>& definition,
                                         const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<Lever>(id, definition, scene);
    }

    Lever(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
          const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, true, scene)
    {
    }

    ~Lever() override;

    void update(float step) override;
    void reset() override;
    bool init() override;
    virtual void trigger();

    // Scene units per second of the trail.
    static constexpr float TRAIL_SPEED = 2000.0F;

    bool isTriggered() const { return triggered; }
    bool isDone() const { return done; }
    const std::shared_ptr<tessel::scene::ParticleSystem>& getTrail() const { return trail; }

private:
    bool triggered = false;
    bool done = false;
    std::shared_ptr<tessel::scene::ParticleSystem> sparkles;
    std::shared_ptr<tessel::scene::ParticleSystem> trail;
    tessel::audio::EventInstance pullSound;
    tessel::audio::EventInstance travelSound;
};
} // namespace Grimvale
