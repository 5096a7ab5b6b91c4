/*
 * Turns each draw the renderer reports into a self-contained DrawList entry. observeDraw copies
 * the indices the draw used, the vertices up to the highest index named, and the matrix, and turns
 * the texture file and program name into table positions. Draws gather in frame between beginFrame
 * and endFrame, and endFrame moves the finished frame into the list. A draw that cannot be
 * replayed only raises skippedDraws. write saves the list and logs both counters.
 */
#include "tessel/harness/DrawRecorder.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"

#include <algorithm>
#include <cstring>

namespace tessel
{
namespace
{
// The kept vertex at a position as a textured vertex: white without a colour, (0, 0) without a
// texture coordinate. The attributes come in their fixed order without gaps.
video::VertexPCT vertexAt(const video::MeshBuffer& mesh, uint32_t position)
{
    const uint32_t attributes = mesh.getVertexAttributes();
    const uint8_t* bytes =
        mesh.getVertexCopy().data() + static_cast<std::size_t>(position) * mesh.getVertexSize();
    video::VertexPCT vertex{{}, Color::WHITE, {}};
    std::memcpy(&vertex.position, bytes, sizeof(vertex.position));
    bytes += sizeof(vertex.position);
    if (attributes & video::VERTEX_COLOR)
    {
        std::memcpy(&vertex.color, bytes, sizeof(vertex.color));
        bytes += sizeof(vertex.color);
    }
    // A normal sits between colour and texture coordinate in the layout and is stepped over, since
    // VertexPCT has no place for it.
    if (attributes & video::VERTEX_NORMAL)
        bytes += sizeof(Vector3);
    if (attributes & video::VERTEX_TEXCOORD0)
        std::memcpy(&vertex.texCoord, bytes, sizeof(vertex.texCoord));
    return vertex;
}
} // namespace

void DrawRecorder::beginFrame()
{
    frame.clear();
    inFrame = true;
}

void DrawRecorder::endFrame()
{
    if (!inFrame)
        return;
    list.frames.push_back(std::move(frame));
    // The moved-from vector is reassigned so the next frame starts from a known empty state.
    frame = DrawList::Frame();
    inFrame = false;
}

void DrawRecorder::observeDraw(const video::Texture& texture, const video::Shader& shader,
                               const Matrix4& matrix, const video::MeshBuffer& mesh, uint32_t indexCount)
{
    if (!inFrame)
        return;
    const uint32_t vertexSize = mesh.getVertexSize();
    const uint32_t indexSize = mesh.getIndexSize();
    // Counts whole vertices and indices in the mesh's kept byte copies; a zero size counts as none
    // rather than dividing by zero.
    const std::size_t keptVertices = vertexSize ? mesh.getVertexCopy().size() / vertexSize : 0;
    const std::size_t keptIndices = indexSize ? mesh.getIndexCopy().size() / indexSize : 0;
    // Zero means the draw used the mesh's whole index count.
    const uint32_t count = indexCount ? indexCount : mesh.getIndexCount();
    // The vertex size must equal the packed size of its attributes so that vertexAt's fixed
    // offsets line up; a draw naming more indices than were kept cannot be copied.
    if (texture.getFilename().empty() || !(mesh.getVertexAttributes() & video::VERTEX_POSITION) ||
        vertexSize != video::vertexSizeOf(mesh.getVertexAttributes()) || count > keptIndices ||
        keptVertices == 0)
    {
        ++skippedDraws;
        return;
    }

    DrawList::Draw draw;
    draw.indices.reserve(count);
    uint32_t used = 0; // vertices up to the last one named: a particle mesh holds room for more
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t index = mesh.getCopiedIndex(i);
        // One out-of-range index drops the whole draw, and the indices gathered so far are
        // discarded with it.
        if (index >= keptVertices)
        {
            ++skippedDraws;
            return;
        }
        draw.indices.push_back(index);
        used = std::max(used, index + 1);
    }
    // Keeps whole triangles only: 8 indices become 6.
    draw.indices.resize(draw.indices.size() - draw.indices.size() % 3);
    draw.vertices.reserve(used);
    for (uint32_t i = 0; i < used; ++i)
        draw.vertices.push_back(vertexAt(mesh, i));
    draw.texture = list.textureIndex(texture.getFilename(), texture.hasMipmaps());
    const auto& cache = theEngine().getCache();
    // Without a cache the program is recorded under the empty name, which still takes a table
    // slot.
    draw.program = list.programIndex(cache ? cache->getShaderName(shader) : "");
    draw.dynamicVertices = mesh.isDynamicVertexBuffer();
    draw.matrix = matrix;
    frame.push_back(std::move(draw));
    ++recordedDraws;
}

bool DrawRecorder::write(const std::string& path)
{
    if (!list.save(path))
        return false;
    log("Recorded %u frames, %u draws to %s (%u draws left out: no texture file or no kept mesh bytes)",
        static_cast<unsigned>(list.frames.size()), recordedDraws, path.c_str(), skippedDraws);
    return true;
}
} // namespace tessel
