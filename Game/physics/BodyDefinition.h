#pragma once

#include "tessel/math/Vector2.h"

#include <cstdint>
#include <memory>

namespace tessel::scene
{
class Node;
}

namespace Grimvale
{
// Body shapes; any other value makes no body.
constexpr int32_t SHAPE_BOX = 1;
constexpr int32_t SHAPE_CIRCLE = 2;

// Body types: static bodies are never moved by the world, dynamic ones by their velocity.
constexpr int32_t BODY_STATIC = 0;
constexpr int32_t BODY_DYNAMIC = 1;

// Collision bits: the 24 low bits set means "everything".
constexpr uint32_t ALL_CATEGORIES = 0xFFFFFF;

// Everything the world needs to make a body; sizes in world units.
struct BodyDefinition
{
    int32_t type = BODY_DYNAMIC;
    bool sensor = false;
    int32_t shape = 0;
    tessel::Vector2 position;
    float width = 0.0F;
    float height = 0.0F;
    float radius = 0.0F;
    float density = 1.0F;
    float friction = 0.0F;
    std::weak_ptr<tessel::scene::Node> owner;
    uint32_t category = ALL_CATEGORIES;
    uint32_t mask = ALL_CATEGORIES;
};
} // namespace Grimvale
