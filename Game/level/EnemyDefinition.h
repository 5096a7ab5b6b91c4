#pragma once

#include "physics/BodyDefinition.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <string>

namespace Grimvale
{
// What an enemy looks like, how fast it walks and its body's shape. Shared read-only.
struct EnemyDefinition
{
    virtual ~EnemyDefinition() = default;

    int32_t id = 0;
    std::string texture;
    std::string hitTexture;
    tessel::Vector2 imageOffset; // pixels
    float speed = 0.0F;
    BodyDefinition bodyDefinition; // world units; only the shape and sizes come from the file
};
} // namespace Grimvale
