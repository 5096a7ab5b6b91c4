#pragma once

#include "entities/Entity.h"

#include <memory>

namespace Grimvale
{
class Body;
class Physics;

// A tall thin sensor that notices runners passing: the base of checkpoints and finish points.
class Marker : public Entity
{
public:
    static constexpr float SENSOR_WIDTH = 0.025F;
    static constexpr float SENSOR_HEIGHT = 0.75F;

    Marker(uint32_t id, EntityKind kind, const std::weak_ptr<GameWorld>& scene);
    ~Marker() override;

    void setPosition(const tessel::Vector2& newPosition) override;

    const std::shared_ptr<Body>& getBody() const { return body; }

protected:
    bool makeSensor();

    std::shared_ptr<Physics> physics;
    std::shared_ptr<Body> body;
};
} // namespace Grimvale
