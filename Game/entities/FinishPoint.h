#pragma once

#include "entities/Marker.h"

#include <memory>

namespace tessel::scene
{
class ParticleSystem;
}

namespace Grimvale
{
// The end of a level: every runner that reaches it turns to stone and the level is finished.
class FinishPoint : public Marker
{
public:
    static std::shared_ptr<FinishPoint> create(uint32_t id, const std::weak_ptr<GameWorld>& scene);

    FinishPoint(uint32_t id, const std::weak_ptr<GameWorld>& scene);

    void update(float step) override;
    virtual bool init();

    void reach();
    bool isReached() const { return reached; }

private:
    bool reached = false;
    std::shared_ptr<tessel::scene::ParticleSystem> finishSparkles;
};
} // namespace Grimvale
