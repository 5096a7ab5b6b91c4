#pragma once

namespace Grimvale
{
class Body;

// Touch callbacks of the object family. Contacts are read from the bodies after each step, so
// nothing calls these; they stay for subclasses that want to listen.
class CollisionHandler
{
public:
    virtual ~CollisionHandler() = default;

    virtual void onCollisionBegin(Body& /*other*/) {}
    virtual void onCollisionEnd(Body& /*other*/) {}
    virtual void onSensorBegin(Body& /*other*/) {}
    virtual void onSensorEnd(Body& /*other*/) {}
};
} // namespace Grimvale
