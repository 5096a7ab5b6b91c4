#pragma once

#include <cstdint>
#include <vector>

namespace tessel::video
{
// An index buffer and a vertex buffer drawn together. Small meshes (sprites' quads) also keep a
// copy of their bytes, from which the renderer gathers draws into batches.
class MeshBuffer
{
public:
    // Meshes of up to this many vertices keep their copy, with up to this many indices.
    static constexpr uint32_t MAX_COPIED_VERTICES = 64;
    static constexpr uint32_t MAX_COPIED_INDICES = MAX_COPIED_VERTICES * 6;

    MeshBuffer() = default;
    virtual ~MeshBuffer() = default;
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    virtual bool init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount, bool dynamicIndices,
                      const void* vertices, uint32_t newVertexSize, uint32_t newVertexCount,
                      bool dynamicVertices, uint32_t attributes);
    // Uploads to a static buffer are refused after the new count has been recorded.
    virtual bool uploadIndices(const void* indices, uint32_t newIndexCount);
    virtual bool uploadVertices(const void* vertices, uint32_t newVertexCount);

    uint32_t getIndexCount() const { return indexCount; }
    uint32_t getIndexSize() const { return indexSize; }
    bool isDynamicIndexBuffer() const { return dynamicIndexBuffer; }
    uint32_t getVertexCount() const { return vertexCount; }
    uint32_t getVertexSize() const { return vertexSize; }
    bool isDynamicVertexBuffer() const { return dynamicVertexBuffer; }
    uint32_t getVertexAttributes() const { return vertexAttributes; }
    // Keeps the copy whatever the mesh's size, for a draw observer that reads every mesh drawn;
    // meshes above the limits are still never gathered into batches.
    void keepEveryCopy() { copiesOfEverySize = true; }
    // The bytes last given to a small mesh; empty for larger ones unless every copy is kept.
    const std::vector<uint8_t>& getIndexCopy() const { return indexCopy; }
    const std::vector<uint8_t>& getVertexCopy() const { return vertexCopy; }
    // Index `position` of the kept copy (the caller keeps within it).
    uint32_t getCopiedIndex(uint32_t position) const;

protected:
    // The back ends' check before making device buffers: 2- or 4-byte indices, and vertices of the
    // size their attributes add up to. Logs "Invalid index size" or "Invalid vertex size".
    static bool hasValidSizes(uint32_t newIndexSize, uint32_t newVertexSize, uint32_t attributes);

private:
    void keepIndexCopy(const void* indices, uint32_t count);
    void keepVertexCopy(const void* vertices, uint32_t count);

    std::vector<uint8_t> indexCopy;
    std::vector<uint8_t> vertexCopy;
    bool copiesOfEverySize = false;

protected:
    uint32_t indexCount = 0;
    uint32_t indexSize = 0;
    bool dynamicIndexBuffer = false;
    uint32_t vertexCount = 0;
    uint32_t vertexSize = 0;
    bool dynamicVertexBuffer = false;
    uint32_t vertexAttributes = 0;
};
} // namespace tessel::video
