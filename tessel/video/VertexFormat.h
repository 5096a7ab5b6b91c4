#pragma once

#include "tessel/math/Color.h"
#include "tessel/math/Vector2.h"
#include "tessel/math/Vector3.h"

#include <cstdint>

namespace tessel::video
{
// Vertex attribute bits; a vertex packs the attributes of its set in this order without gaps.
constexpr uint32_t VERTEX_POSITION = 1;   // 12 bytes
constexpr uint32_t VERTEX_COLOR = 2;      // 4 bytes
constexpr uint32_t VERTEX_NORMAL = 4;     // 12 bytes
constexpr uint32_t VERTEX_TEXCOORD0 = 8;  // 8 bytes
constexpr uint32_t VERTEX_TEXCOORD1 = 16; // 8 bytes

// Bytes per vertex for an attribute set.
uint32_t vertexSizeOf(uint32_t attributes);

enum class DrawMode : int32_t
{
    POINT_LIST = 0,
    LINE_LIST,
    LINE_STRIP,
    TRIANGLE_LIST,
    TRIANGLE_STRIP
};

struct VertexPC
{
    static constexpr uint32_t ATTRIBUTES = VERTEX_POSITION | VERTEX_COLOR;

    Vector3 position;
    Color color;
};

struct VertexPCT
{
    static constexpr uint32_t ATTRIBUTES = VERTEX_POSITION | VERTEX_COLOR | VERTEX_TEXCOORD0;

    Vector3 position;
    Color color;
    Vector2 texCoord; // (0, 0) is the texture's top-left corner
};

static_assert(sizeof(VertexPC) == 16, "VertexPC is packed position and colour");
static_assert(sizeof(VertexPCT) == 24, "VertexPCT is packed position, colour and texture coordinate");
} // namespace tessel::video
