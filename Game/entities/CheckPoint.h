#pragma once

#include "entities/Marker.h"
#include "tessel/audio/EventInstance.h"

#include <memory>

namespace tessel::scene
{
class ParticleSystem;
class Sprite;
} // namespace tessel::scene

namespace Grimvale
{
// A point runners come back to: lit by the first runner that passes, and lit for good.
class CheckPoint : public Marker
{
public:
    static std::shared_ptr<CheckPoint> create(uint32_t id, int32_t order, int32_t direction,
                                              const std::weak_ptr<GameWorld>& scene);

    CheckPoint(uint32_t id, int32_t initOrder, int32_t initDirection, const std::weak_ptr<GameWorld>& scene);
    ~CheckPoint() override;

    void update(float step) override;
    virtual bool init();

    void light();
    bool isLit() const { return lit; }
    int32_t getOrder() const { return order; }
    // Which way runners face when they come back here: 0 left, 2 right.
    int32_t getDirection() const { return direction; }

private:
    int32_t order;
    int32_t direction;
    std::shared_ptr<tessel::scene::ParticleSystem> sparkles;
    std::shared_ptr<tessel::scene::Sprite> fire;
    std::shared_ptr<tessel::scene::ParticleSystem> fireSparkles;
    bool lit = false;
    tessel::audio::EventInstance lightSound;
};
} // namespace Grimvale
