#include "tessel/video/MeshBuffer.h"

#include "tessel/core/Log.h"
#include "tessel/video/VertexFormat.h"

namespace tessel::video
{
bool MeshBuffer::init(const void* /*indices*/, uint32_t newIndexSize, uint32_t newIndexCount,
                      bool dynamicIndices, const void* /*vertices*/, uint32_t newVertexSize,
                      uint32_t newVertexCount, bool dynamicVertices, uint32_t attributes)
{
    indexSize = newIndexSize;
    indexCount = newIndexCount;
    dynamicIndexBuffer = dynamicIndices;
    vertexSize = newVertexSize;
    vertexCount = newVertexCount;
    dynamicVertexBuffer = dynamicVertices;
    vertexAttributes = attributes;
    return true;
}

bool MeshBuffer::hasValidSizes(uint32_t newIndexSize, uint32_t newVertexSize, uint32_t attributes)
{
    if (newIndexSize != 2 && newIndexSize != 4)
    {
        log("Invalid index size");
        return false;
    }
    if (newVertexSize != vertexSizeOf(attributes))
    {
        log("Invalid vertex size");
        return false;
    }
    return true;
}

bool MeshBuffer::uploadIndices(const void* /*indices*/, uint32_t newIndexCount)
{
    indexCount = newIndexCount;
    return dynamicIndexBuffer;
}

bool MeshBuffer::uploadVertices(const void* /*vertices*/, uint32_t newVertexCount)
{
    vertexCount = newVertexCount;
    return dynamicVertexBuffer;
}
} // namespace tessel::video
