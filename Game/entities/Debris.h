#pragma once

#include "tessel/math/Vector2.h"
#include "tessel/scene/Node.h"

#include <memory>

namespace tessel::scene
{
class Sprite;
}

namespace Grimvale
{
class Body;
class GameWorld;
class Physics;

// A small falling piece of a broken object. It collides only with objects and stops its
// sideways flight at its first touch.
class Debris : public tessel::scene::Node
{
public:
    static std::shared_ptr<Debris> create(const tessel::Vector2& launchDirection,
                                          const std::weak_ptr<GameWorld>& scene);

    Debris(const tessel::Vector2& initLaunchDirection, const std::weak_ptr<GameWorld>& scene);
    ~Debris() override;

    void setPosition(const tessel::Vector2& newPosition) override;
    virtual bool init();
    virtual void update(float delta);

    const std::shared_ptr<Body>& getBody() const { return body; }

private:
    std::weak_ptr<GameWorld> world;
    std::shared_ptr<Physics> physics;
    tessel::Vector2 launchDirection;
    std::shared_ptr<Body> body;
    std::shared_ptr<tessel::scene::Sprite> sprite;
    bool firstContact = true;
};
} // namespace Grimvale
