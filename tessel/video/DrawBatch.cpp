/*
 * Merges draws of small indexed triangle-list meshes that share one texture into a single vertex
 * and index list, and tags each vertex with the index of its draw's matrix. isGatherable decides
 * whether a mesh may be merged at all, and fits decides whether it can join the current batch. add
 * then appends it, cut by QuadTrim when trimming is on and the mesh is a plain quad, and copied
 * whole otherwise. clear empties the batch for the next one.
 */
#include "tessel/video/DrawBatch.h"

#include "tessel/video/MeshBuffer.h"
#include "tessel/video/QuadTrim.h"
#include "tessel/video/Texture.h"

#include <algorithm>
#include <cstring>

namespace tessel::video
{
uint32_t DrawBatch::countOf(const MeshBuffer& mesh, uint32_t indexCount)
{
    // An indexCount of zero means the mesh's full index count.
    return indexCount ? indexCount : mesh.getIndexCount();
}

bool DrawBatch::isGatherable(const MeshBuffer& mesh, uint32_t indexCount, DrawMode mode)
{
    // The mesh must be a triangle list in exactly the VertexPCT layout, and it must be indexed.
    if (mode != DrawMode::TRIANGLE_LIST || mesh.getVertexAttributes() != VertexPCT::ATTRIBUTES ||
        mesh.getVertexSize() != sizeof(VertexPCT) || mesh.getIndexSize() == 0)
        return false;
    const uint32_t count = countOf(mesh, indexCount);
    const std::size_t keptVertices = mesh.getVertexCopy().size() / sizeof(VertexPCT);
    const std::size_t keptIndices = mesh.getIndexCopy().size() / mesh.getIndexSize();
    // Only small meshes: a mesh may keep a larger copy for a draw observer.
    if (count == 0 || count > keptIndices || keptVertices == 0 ||
        keptVertices > MeshBuffer::MAX_COPIED_VERTICES || keptIndices > MeshBuffer::MAX_COPIED_INDICES)
        return false;
    // Every index must point inside the kept vertex copy, so addWhole can rebase indices without
    // reading past that copy.
    for (uint32_t i = 0; i < count; ++i)
        if (mesh.getCopiedIndex(i) >= keptVertices)
            return false;
    return true;
}

bool DrawBatch::fits(const Texture* drawTexture, const MeshBuffer& mesh) const
{
    if (isEmpty())
        return true;
    const std::size_t kept = mesh.getVertexCopy().size() / sizeof(VertexPCT);
    // A trimmed quad may grow to QuadTrim::MAX_VERTICES, so room is checked for the larger of the
    // two counts.
    const std::size_t newVertices = trimming ? std::max<std::size_t>(kept, QuadTrim::MAX_VERTICES) : kept;
    // An empty batch accepts any texture. Otherwise the texture must match, and there must be room
    // for one more matrix and the new vertices.
    return drawTexture == texture && matrices.size() < MAX_DRAWS &&
           vertices.size() + newVertices <= MAX_VERTICES;
}

void DrawBatch::add(const Texture* drawTexture, const MeshBuffer& mesh, uint32_t indexCount,
                    const Matrix4& matrix, const Size2& targetSize)
{
    texture = drawTexture;
    const uint32_t count = countOf(mesh, indexCount);
    // When the cut is refused, the draw falls back to copying the whole mesh.
    if (!trimming || !addTrimmed(drawTexture, mesh, count, matrix, targetSize))
        addWhole(mesh, count);
    // The matrix is pushed after the vertices, so each vertex's matrixIndex, read before the push,
    // equals this draw's position: the third draw tags its vertices with 2.
    matrices.push_back(matrix);
}

bool DrawBatch::addTrimmed(const Texture* drawTexture, const MeshBuffer& mesh, uint32_t count,
                           const Matrix4& matrix, const Size2& targetSize)
{
    // Two triangles over four corners: the only index order accepted as a plain quad.
    static constexpr uint32_t QUAD[6] = {0, 1, 2, 1, 3, 2};
    // A texture is needed for its coverage, and there must be exactly six indices and four copied
    // vertices.
    if (!drawTexture || count != 6 || mesh.getVertexCopy().size() != 4 * sizeof(VertexPCT))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (mesh.getCopiedIndex(i) != QUAD[i])
            return false;
    VertexPCT quad[4];
    std::memcpy(quad, mesh.getVertexCopy().data(), sizeof(quad));
    if (!QuadTrim::cut(quad, drawTexture->getCoverage(), drawTexture->getSize(), matrix, targetSize,
                       cutVertices, cutIndices))
        return false;
    const auto first = static_cast<uint32_t>(vertices.size());
    const float matrixIndex = static_cast<float>(matrices.size());
    for (const VertexPCT& vertex : cutVertices)
        vertices.push_back({vertex.position, vertex.color, vertex.texCoord, matrixIndex});
    // The cut's indices count from its own first vertex, so they are shifted by the batch's vertex
    // count before this draw.
    for (const uint16_t index : cutIndices)
        indices.push_back(static_cast<uint16_t>(first + index));
    return true;
}

void DrawBatch::addWhole(const MeshBuffer& mesh, uint32_t count)
{
    const auto first = static_cast<uint32_t>(vertices.size());
    const float matrixIndex = static_cast<float>(matrices.size());
    const std::size_t kept = mesh.getVertexCopy().size() / sizeof(VertexPCT);
    const uint8_t* source = mesh.getVertexCopy().data();
    for (std::size_t i = 0; i < kept; ++i)
    {
        VertexPCT vertex;
        std::memcpy(&vertex, source + i * sizeof(VertexPCT), sizeof(VertexPCT));
        vertices.push_back({vertex.position, vertex.color, vertex.texCoord, matrixIndex});
    }
    for (uint32_t i = 0; i < count; ++i)
        indices.push_back(static_cast<uint16_t>(first + mesh.getCopiedIndex(i)));
}

void DrawBatch::clear()
{
    texture = nullptr;
    vertices.clear();
    indices.clear();
    matrices.clear();
}
} // namespace tessel::video
