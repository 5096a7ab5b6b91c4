/*
 * Records a mesh's index and vertex sizes, counts and buffer kinds, and keeps byte copies of a
 * small mesh's indices and vertices for batching and draw observers. The copies are taken at init
 * and refreshed only by uploads to dynamic buffers. getCopiedIndex reads one index back from the
 * copy at the recorded index size.
 */
#include "tessel/video/MeshBuffer.h"

#include "tessel/core/Log.h"
#include "tessel/video/VertexFormat.h"

#include <cstring>

namespace tessel::video
{
bool MeshBuffer::init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount, bool dynamicIndices,
                      const void* vertices, uint32_t newVertexSize, uint32_t newVertexCount,
                      bool dynamicVertices, uint32_t attributes)
{
    indexSize = newIndexSize;
    indexCount = newIndexCount;
    dynamicIndexBuffer = dynamicIndices;
    vertexSize = newVertexSize;
    vertexCount = newVertexCount;
    dynamicVertexBuffer = dynamicVertices;
    vertexAttributes = attributes;
    // Vertices are copied first because keepIndexCopy keeps nothing while vertexCopy is empty.
    keepVertexCopy(vertices, newVertexCount);
    keepIndexCopy(indices, newIndexCount);
    return true;
}

void MeshBuffer::keepIndexCopy(const void* indices, uint32_t count)
{
    // The byte count is count times index size: for example, 6 indices of 2 bytes copy 12 bytes.
    const std::size_t bytes = static_cast<std::size_t>(count) * indexSize;
    // Only the indices of a mesh whose vertices are kept are any use.
    if (!indices || vertexCopy.empty() || (count > MAX_COPIED_INDICES && !copiesOfEverySize))
    {
        indexCopy.clear();
        return;
    }
    indexCopy.resize(bytes);
    std::memcpy(indexCopy.data(), indices, bytes);
}

void MeshBuffer::keepVertexCopy(const void* vertices, uint32_t count)
{
    const std::size_t bytes = static_cast<std::size_t>(count) * vertexSize;
    if (!vertices || count == 0 || (count > MAX_COPIED_VERTICES && !copiesOfEverySize))
    {
        vertexCopy.clear();
        // Indices are no use without the vertices they name, so dropping the vertex copy drops
        // them too.
        indexCopy.clear();
        return;
    }
    vertexCopy.resize(bytes);
    std::memcpy(vertexCopy.data(), vertices, bytes);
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

bool MeshBuffer::uploadIndices(const void* indices, uint32_t newIndexCount)
{
    // The count is recorded even when a static buffer refuses the upload, and its copy then keeps
    // the old bytes.
    indexCount = newIndexCount;
    if (dynamicIndexBuffer)
        keepIndexCopy(indices, newIndexCount);
    return dynamicIndexBuffer;
}

bool MeshBuffer::uploadVertices(const void* vertices, uint32_t newVertexCount)
{
    vertexCount = newVertexCount;
    if (dynamicVertexBuffer)
        keepVertexCopy(vertices, newVertexCount);
    return dynamicVertexBuffer;
}

uint32_t MeshBuffer::getCopiedIndex(uint32_t position) const
{
    const uint8_t* bytes = indexCopy.data() + static_cast<std::size_t>(position) * indexSize;
    // memcpy reads the index without assuming the byte block is aligned for uint16_t or uint32_t.
    if (indexSize == 2)
    {
        uint16_t index = 0;
        std::memcpy(&index, bytes, sizeof(index));
        return index;
    }
    uint32_t index = 0;
    std::memcpy(&index, bytes, sizeof(index));
    return index;
}
} // namespace tessel::video
