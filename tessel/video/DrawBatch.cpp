#include "tessel/video/DrawBatch.h"

#include "tessel/video/MeshBuffer.h"

#include <cstring>

namespace tessel::video
{
namespace
{
uint32_t indexAt(const MeshBuffer& mesh, uint32_t position)
{
    const uint8_t* bytes =
        mesh.getIndexCopy().data() + static_cast<std::size_t>(position) * mesh.getIndexSize();
    if (mesh.getIndexSize() == 2)
    {
        uint16_t index = 0;
        std::memcpy(&index, bytes, sizeof(index));
        return index;
    }
    uint32_t index = 0;
    std::memcpy(&index, bytes, sizeof(index));
    return index;
}
} // namespace

uint32_t DrawBatch::countOf(const MeshBuffer& mesh, uint32_t indexCount)
{
    return indexCount ? indexCount : mesh.getIndexCount();
}

bool DrawBatch::isGatherable(const MeshBuffer& mesh, uint32_t indexCount, DrawMode mode)
{
    if (mode != DrawMode::TRIANGLE_LIST || mesh.getVertexAttributes() != VertexPCT::ATTRIBUTES ||
        mesh.getVertexSize() != sizeof(VertexPCT) || mesh.getIndexSize() == 0)
        return false;
    const uint32_t count = countOf(mesh, indexCount);
    const std::size_t keptVertices = mesh.getVertexCopy().size() / sizeof(VertexPCT);
    const std::size_t keptIndices = mesh.getIndexCopy().size() / mesh.getIndexSize();
    if (count == 0 || count > keptIndices || keptVertices == 0)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (indexAt(mesh, i) >= keptVertices)
            return false;
    return true;
}

bool DrawBatch::fits(const Texture* drawTexture, const MeshBuffer& mesh) const
{
    if (isEmpty())
        return true;
    const std::size_t newVertices = mesh.getVertexCopy().size() / sizeof(VertexPCT);
    return drawTexture == texture && matrices.size() < MAX_DRAWS &&
           vertices.size() + newVertices <= MAX_VERTICES;
}

void DrawBatch::add(const Texture* drawTexture, const MeshBuffer& mesh, uint32_t indexCount,
                    const Matrix4& matrix)
{
    texture = drawTexture;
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
    const uint32_t count = countOf(mesh, indexCount);
    for (uint32_t i = 0; i < count; ++i)
        indices.push_back(static_cast<uint16_t>(first + indexAt(mesh, i)));
    matrices.push_back(matrix);
}

void DrawBatch::clear()
{
    texture = nullptr;
    vertices.clear();
    indices.clear();
    matrices.clear();
}
} // namespace tessel::video
