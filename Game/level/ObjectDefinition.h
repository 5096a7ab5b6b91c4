#pragma once

#include "physics/BodyDefinition.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <string>

namespace Grimvale
{
// What a placeable object looks like, how it collides and how it reacts. Shared read-only.
struct ObjectDefinition
{
    virtual ~ObjectDefinition() = default;

    int32_t id = 0;
    int32_t type = 1;
    std::string texture;
    tessel::Vector2 imageOffset; // pixels
    bool collision = false;
    BodyDefinition bodyDefinition; // world units
    bool destructible = false;
    bool movable = false;
    bool melting = false;
    bool sticky = false;
    std::string animation;
    tessel::Vector2 size; // pixels; nothing reads it
    bool visible = true;
};
} // namespace Grimvale
