#include "tessel/video/MeshBuffer.h"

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
