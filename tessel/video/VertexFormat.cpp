/*
 * Adds the byte size of each attribute bit present; position, colour and first texture coordinate
 * give 12 + 4 + 8 = 24, the size of VertexPCT.
 */
#include "tessel/video/VertexFormat.h"

namespace tessel::video
{
uint32_t vertexSizeOf(uint32_t attributes)
{
    uint32_t size = 0;
    if (attributes & VERTEX_POSITION)
        size += 12;
    if (attributes & VERTEX_COLOR)
        size += 4;
    if (attributes & VERTEX_NORMAL)
        size += 12;
    if (attributes & VERTEX_TEXCOORD0)
        size += 8;
    if (attributes & VERTEX_TEXCOORD1)
        size += 8;
    return size;
}
} // namespace tessel::video
